// The toolkit's widgets in one include: buttons, picture buttons and pictures, labels and
// the input line with its line editor.
#pragma once

#include "toolkit/button.h"
#include "toolkit/edit_line.h"
#include "toolkit/image_button.h"
#include "toolkit/input_line.h"
#include "toolkit/label.h"
#include "toolkit/picture.h"
#include "toolkit/picture_file.h"
