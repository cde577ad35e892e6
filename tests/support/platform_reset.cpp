/*
 * Drops the installed back-end, closes the surface if one is open, then resets the services and
 * the shot count.
 */
#include "support/platform_reset.h"

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/service_reset.h"
#include "platform/shot_file.h"

namespace testsupport {

void ResetPlatform() {
  platform::InstallBackend(nullptr);
  if (platform::GraphicsOpen()) platform::CloseGraph();
  platform::ResetServices();
  platform::ResetShotCount();
}

}  // namespace testsupport
