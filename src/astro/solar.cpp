// Apparent geocentric longitude of the sun, Meeus's low-precision series.
#include "astro/solar.h"

#include <cmath>

namespace dudav {

double app_long(double jd) {
    // Julian centuries since 1900 January 0.5 (JD 2415020.0), the epoch of
    // the series.
    const double t = (jd + (-2415020.0)) / 36525.0;
    const double t2 = t * t;
    const double t3 = t2 * t;

    // Mean longitude and mean anomaly of the sun.  fmod keeps the sign of
    // its argument, so before 1899 both may be negative angles; the sines
    // below take them as they are.
    const double mean_long = std::fmod((t * 36000.76892 + 279.69668) + t2 * 0.0003025, 360.0);
    const double mean_anom =
        std::fmod(((t * 35999.04975 + 358.47583) - t2 * 0.00015) - t3 * 3.3e-06, 360.0);

    // Equation of the centre: the gap between the true and the mean motion
    // caused by the eccentricity of the earth's orbit.
    const double a = mean_anom / 57.29578;
    const double c = (std::sin(a) * ((1.91946 - t * 0.004789) - t2 * 1.4e-05) +
                      std::sin(a * 2.0) * (0.020094 - t * 0.0001)) +
                     std::sin(a * 3.0) * 0.000293;
    const double true_long = std::fmod(mean_long + c, 360.0);

    // Longitude of the moon's ascending node, which drives the nutation term.
    double n = std::fmod(259.18 - t * 1934.142, 360.0);
    if (n < 0) n = n + 360.0;

    // Aberration (-0.00569) and nutation in longitude turn the true longitude
    // into the apparent one.
    return std::fmod((true_long + (-0.00569)) - std::sin(n / 57.29578) * 0.00479, 360.0);
}

}  // namespace dudav
