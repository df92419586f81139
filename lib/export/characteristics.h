// What a characteristic is, how an SPC package knows it, and the limits its
// values are judged against: the one place the statistics, the report and the
// SPC exports take them from.
#pragma once

#include <compare>
#include <optional>
#include <string>

namespace tabulix {

// A characteristic: element number, measurement number (0 for an unnumbered
// line such as a roundness printed under its circle) and label, the text
// before the nominal value ("X", "D", "Rund"; empty when there is none).
struct characteristic_key {
    int number = 0;
    int measurement = 0;
    std::string label;
    auto operator<=>(const characteristic_key&) const = default;
};

// The name a characteristic is shown by: the element text and, when there is
// one, a blank and the label (the element text's trailing blanks dropped).
// It is also the description an SPC package shows ("Bohrung Ø12 H7 D").
std::string characteristic_name(const std::string& element_text, const std::string& label);

// The number an SPC package keys the characteristic on: element number, a
// point and measurement number ("1.3"); an unnumbered line with a label takes
// the label in place of the 0 ("1.Rund").
std::string characteristic_number_text(const characteristic_key& key);

// The limits of a characteristic with the given nominal and tolerances:
//   USL = nominal + upper tolerance, LSL = nominal + lower tolerance, also
//   when a tolerance is 0 (a fit such as +0.015/0 has its LSL at the nominal);
//   nominal 0 with lower tolerance 0 is a natural boundary (flatness,
//   roundness, position): no LSL for the capability, yet a value below 0 is
//   still out of tolerance;
//   both tolerances 0: no tolerance was given, no limits at all.
struct tolerance_limits {
    std::optional<double> usl;
    std::optional<double> lsl;      // none at a natural boundary
    bool natural_boundary = false;  // values below the nominal (0) are out all the same

    // Whether a value lies outside the limits (compared to seven decimals, as
    // the protocols print them).
    bool out(double value) const;
};

tolerance_limits limits_of(double nominal, double up_tol, double low_tol);

// The rule in one sentence, as the report's note gives it.
inline constexpr const char* limit_rule =
    "a lower tolerance of 0 with nominal 0 is a natural boundary; any other tolerance of 0 is a limit at the "
    "nominal";

}  // namespace tabulix
