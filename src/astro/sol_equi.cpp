// Instants of the equinoxes and solstices: a polynomial first guess, then
// corrections from the sun's apparent longitude.
#include "astro/sol_equi.h"

#include <cmath>
#include <cstdint>

#include "astro/solar.h"

namespace dudav {

double sol_equi_estimate(std::int16_t which, std::int16_t year) {
    // Millennia from year 0, for the quadratic and cubic terms only; the
    // linear term is the tropical year times the year itself.
    const double y = year / 1000.0;
    const double y2 = y * y;
    const double y3 = y2 * y;

    // A season number outside 0 to 3 is taken modulo 4 (so -1 is the
    // December solstice and 4 the March equinox of the same year).
    switch (((which % 4) + 4) % 4) {
    case 0:  // March equinox
        return ((year * 365.2421376 + 1721139.2855) + y2 * 0.067919) - y3 * 0.0027879;
    case 1:  // June solstice
        return ((year * 365.2417284 + 1721233.2486) - y2 * 0.053018) + y3 * 0.009332;
    case 2:  // September equinox
        return ((year * 365.2425055 + 1721325.6978) - y2 * 0.126689) + y3 * 0.0019401;
    default:  // December solstice
        return ((year * 365.2428898 + 1721414.392) - y2 * 0.010965) - y3 * 0.0084885;
    }
}

double sol_equi(std::int16_t which, std::int16_t year) {
    const int season = ((which % 4) + 4) % 4;
    double jd = sol_equi_estimate(which, year);

    // Each pass moves the instant by the time the sun needs to cover the
    // longitude still missing (about 58 days per radian at its mean motion),
    // so near the solution the error shrinks to a few hundredths per pass.  Only
    // the sine of the gap is used, so a longitude that comes back as a
    // negative angle (before 1899, or just before a March equinox) serves as
    // well as its positive equivalent.
    //
    // The sine also vanishes half a circle away from the target.  For the
    // years 1 to 9999 the first guess is never off by more than a few days
    // and that point is never approached, but for absurd years the guess can
    // be off by half a year and land next to it; the extra condition keeps
    // the loop going there (the correction then grows again and leads to the
    // real solution) and changes nothing where the gap is small.  The pass
    // limit only makes termination independent of floating-point details:
    // every 16-bit year ends well below it.
    double corr = 1.0;
    double gap = 0.0;  // longitude still missing, in radians
    int pass = 0;
    while ((std::fabs(corr) > 0.001 || std::cos(gap) < 0.0) && pass < 100) {
        gap = (season * 90.0 - app_long(jd)) / 57.29578;
        corr = std::sin(gap) * 58.0;
        jd = jd + corr;
        ++pass;
    }
    return jd;
}

}  // namespace dudav
