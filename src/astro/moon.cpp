// Instants of the principal phases of the moon and the lunar-eclipse
// indicator, Meeus's low-precision phase formulas.
#include "astro/moon.h"

#include <cmath>
#include <cstdint>

namespace dudav {

namespace {

// Sine and cosine of an angle in degrees; the angle is first reduced by
// fmod, which keeps the sign of negative arguments.
double sin_deg(double a) { return std::sin(std::fmod(a, 360.0) / 57.29578); }
double cos_deg(double a) { return std::cos(std::fmod(a, 360.0) / 57.29578); }

}  // namespace

double moon_phase(double year, std::uint16_t phase, std::uint16_t* eclipse) {
    // A phase number above 3 is taken modulo 4 (4 is a new moon again).
    const unsigned ph = phase % 4u;

    // Approximate lunation number: 12.3685 lunations a year since the new
    // moon of 1900 January 1.
    double k = (year + (-1900.0)) * 12.3685;

    // The three candidates of this phase around k: in the lunation below, in
    // the one above, and one further back; the nearest wins, ties going to
    // the lower candidate k1 and then to k2.
    const double q = ph * 0.25;
    const double k1 = std::floor(k) + q;
    const double k2 = std::ceil(k) + q;
    const double k3 = k1 + (-1.0);
    if (std::fabs(k1 - k) > std::fabs(k2 - k)) {
        k = (std::fabs(k2 - k) > std::fabs(k3 - k)) ? k3 : k2;
    } else {
        k = (std::fabs(k1 - k) > std::fabs(k3 - k)) ? k3 : k1;
    }

    // Time in Julian centuries of the lunation scale (1236.85 lunations).
    const double t = k / 1236.85;
    const double t2 = std::pow(t, 2.0);
    const double t3 = std::pow(t, 3.0);

    // Mean phase: the synodic month times k from the mean new moon of 1900
    // January 1, with a small long-period term.
    double jd = sin_deg((t * 132.87 + 166.56) - t2 * 0.009173) * 0.00033 +
                (((k * 29.53058868 + 2415020.75933) + t2 * 0.0001178) - t3 * 1.55e-07);
    // Sun's mean anomaly, moon's mean anomaly, moon's argument of latitude.
    const double m =
        std::fmod(((k * 29.10535608 + 359.2242) - t2 * 3.33e-05) - t3 * 3.47e-06, 360.0);
    const double m1 =
        std::fmod(((k * 385.81691806 + 306.0253) + t2 * 0.0107306) + t3 * 1.236e-05, 360.0);
    const double f =
        std::fmod(((k * 390.67050646 + 21.2964) - t2 * 0.0016528) - t3 * 2.39e-06, 360.0);

    // A full moon is eclipsed when the moon is close to a node of its orbit,
    // i.e. f close to a multiple of 180: certainly within 13.9 degrees,
    // possibly up to 21.
    *eclipse = 0;
    if (ph == 2) {
        double x = std::fmod(f, 180.0);
        if (x < 0) x += 180;
        if (x > 90) x = 180 - x;
        if (x < 13.9) {
            *eclipse = 1;
        } else if (x <= 21.0) {
            *eclipse = 2;
        }
    }

    // Periodic perturbations of the true phase against the mean phase, added
    // term by term in this order.
    if (ph == 0 || ph == 2) {
        jd = jd + (0.1734 - t * 0.000393) * sin_deg(m);
        jd = jd + 0.0021 * sin_deg(m * 2.0);
        jd = jd + -0.4068 * sin_deg(m1);
        jd = jd + 0.0161 * sin_deg(m1 * 2.0);
        jd = jd + -0.0004 * sin_deg(m1 * 3.0);
        jd = jd + 0.0104 * sin_deg(f * 2.0);
        jd = jd + -0.0051 * sin_deg(m + m1);
        jd = jd + -0.0074 * sin_deg(m - m1);
        jd = jd + 0.0004 * sin_deg(f * 2.0 + m);
        jd = jd + -0.0004 * sin_deg(f * 2.0 - m);
        jd = jd + -0.0006 * sin_deg(f * 2.0 + m1);
        jd = jd + 0.001 * sin_deg(f * 2.0 - m1);
        jd = jd + 0.0005 * sin_deg(m1 * 2.0 + m);
    } else {
        jd = jd + (0.1721 - t * 0.0004) * sin_deg(m);
        jd = jd + 0.0021 * sin_deg(m * 2.0);
        jd = jd + -0.628 * sin_deg(m1);
        jd = jd + 0.0089 * sin_deg(m1 * 2.0);
        jd = jd + -0.0004 * sin_deg(m1 * 3.0);
        jd = jd + 0.0079 * sin_deg(f * 2.0);
        jd = jd + -0.0119 * sin_deg(m + m1);
        jd = jd + -0.0047 * sin_deg(m - m1);
        jd = jd + 0.0003 * sin_deg(f * 2.0 + m);
        jd = jd + -0.0004 * sin_deg(f * 2.0 - m);
        jd = jd + -0.0006 * sin_deg(f * 2.0 + m1);
        jd = jd + 0.0021 * sin_deg(f * 2.0 - m1);
        jd = jd + 0.0003 * sin_deg(m1 * 2.0 + m);
        jd = jd + 0.0004 * sin_deg(m - m1 * 2.0);
        jd = jd + -0.0003 * sin_deg(m * 2.0 + m1);

        // A further quarter correction of about four minutes: the first
        // quarter comes later, the last quarter earlier.
        if (ph == 1) {
            jd = ((jd + 0.0028) - cos_deg(m) * 0.0004) + cos_deg(m1) * 0.0003;
        } else {
            jd = ((jd + (-0.0028)) + cos_deg(m) * 0.0004) - cos_deg(m1) * 0.0003;
        }
    }
    return jd;
}

}  // namespace dudav
