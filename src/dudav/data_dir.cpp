#include "dudav/dudav.h"

namespace dudav {

// Searched after the current directory when RUVODOZE is not set at all.
const char* default_data_dir() { return DUDAV_DATA_DIR; }

}  // namespace dudav
