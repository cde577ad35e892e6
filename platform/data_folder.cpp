// The data folder setting and the one place data file names are resolved against it.
#include "platform/data_folder.h"

namespace platform {

std::string DataFolder;

std::string DataFilePath(const std::string& name) {
  if (DataFolder.empty() || name.empty() || name.front() == '/') return name;
  return DataFolder.back() == '/' ? DataFolder + name : DataFolder + '/' + name;
}

}  // namespace platform
