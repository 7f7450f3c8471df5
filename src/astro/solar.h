#pragma once

namespace dudav {

double app_long(double jd);

}  // namespace dudav
