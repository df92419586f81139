/*
 * Builds the names and number texts of characteristics and judges values against limits, which
 * limits_of derives and tolerance_limits::out applies.
 */
#include "export/characteristics.h"

#include "protocol/number_text.h"

namespace tabulix {

std::string characteristic_name(const std::string& element_text, const std::string& label)
{
    if (label.empty())
        return element_text;
    const std::size_t end = element_text.find_last_not_of(' ');
    return element_text.substr(0, end == std::string::npos ? 0 : end + 1) + " " + label;
}

std::string characteristic_number_text(const characteristic_key& key)
{
    std::string text = std::to_string(key.number) + ".";
    if (key.measurement == 0 && !key.label.empty())
        return text + key.label;
    return text + std::to_string(key.measurement);
}

bool tolerance_limits::out(double value) const
{
    // Rounding the difference absorbs floating-point residue: with lsl = 0.1 + 0.2, a value of 0.3
    // lies a hair below it and would otherwise be out.
    if (usl && round_decimals(value - *usl, 7) > 0.0)
        return true;
    if (lsl && round_decimals(value - *lsl, 7) < 0.0)
        return true;
    return natural_boundary && round_decimals(value, 7) < 0.0;
}

tolerance_limits limits_of(double nominal, double up_tol, double low_tol)
{
    tolerance_limits limits;
    if (up_tol == 0.0 && low_tol == 0.0)
        return limits;
    limits.usl = nominal + up_tol;
    // Nominal 0 with tolerances +0.05/0 gives usl 0.05 and no lsl; out() still rejects -0.01
    // through the flag.
    if (nominal == 0.0 && low_tol == 0.0)
        limits.natural_boundary = true;
    else
        limits.lsl = nominal + low_tol;
    return limits;
}

}  // namespace tabulix
