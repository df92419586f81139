// The HTML report and the page of all values: self-contained pages in
// Windows-1252, readable without scripts, charts as inline SVG.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/file_names.h"
#include "platform/local_text.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/number_text.h"
#include "tallybook/reports.h"

namespace tabulix::tallybook {

namespace {

// An SVG coordinate: one decimal, a point.
std::string coordinate(double x) { return decimal_text(round_decimals(x, 1), decimal_point); }

// The markup characters as entities and a line end as a blank.
void append_escaped(std::string& out, std::string_view text)
{
    // Each carriage return and line feed gives a blank of its own, so "\r\n" leaves two, which a
    // browser shows as one. All other bytes pass unchanged, so characters beyond ASCII must
    // already be in Windows-1252, the charset page_start declares.
    for (const char ch : text) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else if (ch == '"')
            out += "&quot;";
        else if (ch == '\r' || ch == '\n')
            out += ' ';
        else
            out += ch;
    }
}

// The class names have to match those the functions below write: td.n, td.out and td.low in the
// statistics table, then charts, note and files. The charts take their colours from attributes
// instead. break-inside:avoid keeps a characteristic's heading and its two charts together on one
// printed page.
constexpr const char* style =
    "body{font-family:Arial,Helvetica,sans-serif;font-size:10pt;margin:1.5em;color:#111}\n"
    "h1{font-size:16pt;margin:0 0 .3em}h2{font-size:12pt;margin:1.2em 0 .4em}"
    "h3{font-size:10pt;margin:.2em 0}\n"
    "table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 5px}"
    "th{background:#e8e8e8}td.n{text-align:right}\n"
    "td.out{background:#f4b6b6;font-weight:bold}td.low{background:#fbd99a}\n"
    ".charts section{break-inside:avoid;page-break-inside:avoid;margin:.6em 0}\n"
    ".note{font-size:9pt;color:#444}ul.files{columns:3;font-size:9pt;margin:.2em 0}\n"
    "@page{size:A4;margin:12mm}@media print{body{margin:0;font-size:8pt}"
    "table{font-size:7pt}th,td{padding:1px 3px}}\n";

// Writes everything up to the opened body, so each caller has to close body and html itself. The
// charset stands before the title because a browser must know it before it decodes the title's
// text.
void page_start(std::string& html, const std::string& title)
{
    html += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n<title>";
    html += html_text(title, true);
    html += "</title>\n<style>\n";
    html += style;
    html += "</style>\n</head>\n<body>\n";
}

// Plot area of both charts: the values' range widened to the nominal, the
// tolerance limits and the control limits drawn.
struct scale {
    double low, high;
    // SVG y grows downwards, so high lands on the top edge and low on the bottom one. With low 9,
    // high 11, top 8 and height 150, the value 11 gives 8, 10 gives 83 and 9 gives 158. high must
    // be greater than low, which the padding in chart_scale ensures.
    double y(double v, double top, double height) const { return top + height * (high - v) / (high - low); }
};

// Both charts call this with the same arguments and use the same top and plot height, so a value
// stands at the same height in the control chart and in the histogram beside it.
scale chart_scale(const characteristic& c, const summary& s)
{
    double low = std::min(s.min, c.nominal), high = std::max(s.max, c.nominal);
    const tolerance_limits limits = c.limits();
    // A limit that is not set takes no part, so a characteristic without limits is scaled by its
    // values and its nominal alone.
    for (const auto& line : {limits.usl, limits.lsl, s.ucl, s.lcl}) {
        if (line) {
            low = std::min(low, *line);
            high = std::max(high, *line);
        }
    }
    // The padding keeps values and lines off the frame: a range from 9.9 to 10.1 gets 0.016 on
    // each side. When all of them coincide the range is zero, and the divisions by high - low need
    // another source: 1 % of the value, so 10 gives 9.9 to 10.1, or 0.001 where the value is close
    // to 0.
    const double pad = high > low ? (high - low) * 0.08 : std::max(std::fabs(high) * 0.01, 0.001);
    return {low - pad, high + pad};
}

// A horizontal line of a chart with its label right of the plot.
struct chart_line {
    // Already an SVG coordinate taken from scale::y, not a measured value.
    double y;
    const char* colour;
    // Either empty or a whole attribute with its leading blank, because draw_lines appends it
    // directly behind the closing quote of stroke-width.
    const char* dash;
    std::string label;
};

constexpr const char* dashed = " stroke-dasharray=\"4 3\"";

// The lines across the plot, then their labels, moved apart where they would
// overlap.
void draw_lines(std::string& html, std::vector<chart_line> lines, double x1, double x2, bool labels)
{
    // The lines are drawn in the order given, so a later one covers an earlier one at the same
    // height. The sorting below is for the labels only and works on this function's own copy of
    // the vector.
    for (const chart_line& l : lines)
        html += "<line x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(l.y) + "\" x2=\"" + coordinate(x2) +
                "\" y2=\"" + coordinate(l.y) + "\" stroke=\"" + l.colour + "\" stroke-width=\"1\"" + l.dash + "/>";
    html += "\n";
    if (!labels)
        return;
    // The pass that spaces the labels looks only at the one before, so they must be in order from
    // top to bottom. The stable sort keeps labels of equal height in the order the caller added
    // them.
    std::stable_sort(lines.begin(), lines.end(), [](const chart_line& a, const chart_line& b) { return a.y < b.y; });
    constexpr double gap = 10;
    std::vector<double> at(lines.size());
    // A label's baseline sits 3 below its line, which centres the small text on it, but at least
    // 10 below the previous label. Lines at 50, 52 and 80 get labels at 53, 63 and 83: labels move
    // only downwards, and the lines stay where they are.
    for (std::size_t i = 0; i < lines.size(); ++i)
        at[i] = i > 0 ? std::max(lines[i].y + 3, at[i - 1] + gap) : lines[i].y + 3;
    for (std::size_t i = 0; i < lines.size(); ++i)
        html += "<text x=\"" + coordinate(x2 + 3) + "\" y=\"" + coordinate(at[i]) + "\" font-size=\"9\" fill=\"" +
                lines[i].colour + "\">" + html_text(lines[i].label) + "</text>";
    html += "\n";
}

constexpr const char* spec_colour = "#c62828";
constexpr const char* control_colour = "#d07000";
constexpr const char* nominal_colour = "#2a7d2a";
constexpr const char* centre_colour = "#555";

// The individuals control chart: the values in protocol order, the centre
// line at the mean, the control limits, the nominal and the tolerance
// limits. Values outside the tolerance limits are filled red, values
// outside the control limits ringed.
void control_chart(std::string& html, const characteristic& c, const summary& s)
{
    // The plot spans 8 to 348 across and 8 to 158 down. The rest of the 440 by 170 image holds the
    // line labels on the right and the two numbers below the plot. The image size is repeated as
    // plain text in the svg element, so both places have to change together.
    constexpr double height = 170, left = 8, top = 8, plot_w = 340, plot_h = 150;
    const scale sc = chart_scale(c, s);
    const tolerance_limits limits = c.limits();
    html +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"440\" height=\"170\" viewBox=\"0 0 440 170\" "
        "role=\"img\"><title>individuals control chart</title>\n";
    html += "<rect x=\"" + coordinate(left) + "\" y=\"" + coordinate(top) + "\" width=\"" + coordinate(plot_w) +
            "\" height=\"" + coordinate(plot_h) + "\" fill=\"#fafafa\" stroke=\"#bbb\"/>\n";
    const double right = left + plot_w;
    auto y_of = [&](double v) { return sc.y(v, top, plot_h); };
    std::vector<chart_line> lines;
    lines.push_back({y_of(c.nominal), nominal_colour, dashed, "nom " + decimal_text(c.nominal, decimal_comma)});
    if (limits.usl)
        lines.push_back({y_of(*limits.usl), spec_colour, "", "USL " + decimal_text(*limits.usl, decimal_comma)});
    if (limits.lsl)
        lines.push_back({y_of(*limits.lsl), spec_colour, "", "LSL " + decimal_text(*limits.lsl, decimal_comma)});
    // The centre line comes only together with both control limits; without them the mean is not
    // drawn.
    if (s.ucl && s.lcl) {
        lines.push_back({y_of(s.mean), centre_colour, "", "CL " + decimal_text(s.mean, decimal_comma)});
        lines.push_back({y_of(*s.ucl), control_colour, dashed, "UCL " + decimal_text(*s.ucl, decimal_comma)});
        lines.push_back({y_of(*s.lcl), control_colour, dashed, "LCL " + decimal_text(*s.lcl, decimal_comma)});
    }
    draw_lines(html, lines, left, right, true);

    const std::size_t n = c.values.size();
    // Spreads the values evenly with 6 units of margin at both sides: the first stands at 14 and
    // the last at 342. A single value goes to the middle, 178, since n - 1 would be a division by
    // zero.
    auto x_of = [&](double k) { return left + 6 + (plot_w - 12) * (n > 1 ? k / static_cast<double>(n - 1) : 0.5); };
    std::string points;
    if (n <= 300) {
        for (std::size_t k = 0; k < n; ++k)
            points += coordinate(x_of(static_cast<double>(k))) + "," + coordinate(y_of(c.values[k])) + " ";
    } else {
        // More values than the chart has room for: each pixel column shows
        // the lowest and the highest value that falls into it.
        const std::size_t columns = static_cast<std::size_t>(plot_w - 12);
        for (std::size_t col = 0; col < columns; ++col) {
            // With 1000 values and 328 columns, column 0 takes values 0 to 2 and column 1 values 3
            // to 5. From 301 to 327 values some columns would get none; from + 1 gives each at
            // least one, and from stays below n because col is below columns.
            const std::size_t from = col * n / columns, to = std::max(from + 1, (col + 1) * n / columns);
            double lo = c.values[from], hi = c.values[from];
            for (std::size_t k = from; k < to; ++k) {
                lo = std::min(lo, c.values[k]);
                hi = std::max(hi, c.values[k]);
            }
            const std::string x = coordinate(left + 6 + static_cast<double>(col));
            // Two points at the same x make a vertical stroke from the lowest to the highest
            // value, so a single extreme value stays visible however many values share the column.
            points += x + "," + coordinate(y_of(lo)) + " " + x + "," + coordinate(y_of(hi)) + " ";
        }
    }
    if (!points.empty())
        points.pop_back();
    html += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"#1f4e9c\" stroke-width=\"1.2\"/>\n";
    // Every value while there is room for them, beyond that only the marked ones.
    for (std::size_t k = 0; k < n; ++k) {
        const double v = c.values[k];
        // Judged when the value was gathered, against its own protocol's limits. The lines drawn
        // are those of the characteristic, so where limits differ between protocols a red point
        // can lie between them.
        const bool out_of_tol = c.outside[k];
        // Rounding the difference to seven decimals keeps a value that equals a limit, apart from
        // floating-point noise, from being ringed: an excess of 0.00000003 counts as none.
        const bool out_of_control =
            s.ucl && s.lcl && (round_decimals(v - *s.ucl, 7) > 0.0 || round_decimals(v - *s.lcl, 7) < 0.0);
        if (n > 60 && !out_of_tol && !out_of_control)
            continue;
        const std::string cx = coordinate(x_of(static_cast<double>(k))), cy = coordinate(y_of(v));
        // The ring is a separate, larger circle, so a value outside both kinds of limits shows a
        // ring and a red point.
        if (out_of_control)
            html += "<circle class=\"out-of-control\" cx=\"" + cx + "\" cy=\"" + cy +
                    "\" r=\"5\" fill=\"none\" stroke=\"" + control_colour + "\" stroke-width=\"1.5\"/>";
        html += std::string("<circle") + (out_of_tol ? " class=\"out-of-tol\"" : "") + " cx=\"" + cx + "\" cy=\"" + cy +
                "\" r=\"2.5\" fill=\"" + (out_of_tol ? spec_colour : "#1f4e9c") + "\"/>";
    }
    // The numbers 1 and n are positions in the list of values. They are not protocol numbers,
    // since a protocol may lack the characteristic or hold it twice.
    html += "\n<text x=\"" + coordinate(left) + "\" y=\"" + coordinate(height - 1) +
            "\" font-size=\"9\" fill=\"#444\">1</text><text x=\"" + coordinate(right) + "\" y=\"" +
            coordinate(height - 1) + "\" font-size=\"9\" fill=\"#444\" text-anchor=\"end\">" + std::to_string(n) +
            "</text>\n</svg>";
}

// How the values spread: bars over the same value range as the control
// chart, and the normal curve of the mean and s scaled to the counts.
void histogram(std::string& html, const characteristic& c, const summary& s)
{
    // top and plot_h have to equal those of control_chart, or the bars no longer line up with the
    // values beside them.
    constexpr double left = 4, top = 8, plot_w = 190, plot_h = 150;
    const scale sc = chart_scale(c, s);
    const tolerance_limits limits = c.limits();
    const std::size_t n = c.values.size();
    // The square root of the number of values, rounded up and kept between 5 and 20: 10 values
    // give 5 bins, 100 give 10 and 1000 give 20.
    const std::size_t bins = std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil(std::sqrt(n))), 5, 20);
    std::vector<std::size_t> count(bins, 0);
    for (double v : c.values) {
        // The position of the value in the range, counted in bins. The padded scale holds all
        // values; the clamping below also keeps the index inside the vector should rounding push a
        // position over an edge.
        const double at = (v - sc.low) / (sc.high - sc.low) * static_cast<double>(bins);
        count[std::min(bins - 1, static_cast<std::size_t>(std::max(0.0, at)))]++;
    }
    const std::size_t most = *std::max_element(count.begin(), count.end());
    // The expected count of a bin around v: n * bin width * density(v).
    const double bin_width = (sc.high - sc.low) / static_cast<double>(bins);
    // Without a standard deviation, or with one of 0, there is no curve, as the peak and z both
    // divide by it.
    const bool curve = s.s && *s.s > 0.0;
    // The height of the curve at the mean. With 100 values, a bin width of 0.01 and s of 0.02 it
    // is 1 / (0.02 * 2.5066), about 19.9 values.
    const double peak = curve ? static_cast<double>(n) * bin_width / (*s.s * std::sqrt(2 * std::numbers::pi)) : 0.0;
    // Bars and curve share this full width, so whichever reaches further fits the plot and the two
    // stay comparable. It is at least 1, because a characteristic is created together with its
    // first value.
    const double full = std::max(static_cast<double>(most), peak);
    html +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"230\" height=\"170\" viewBox=\"0 0 230 170\" "
        "role=\"img\"><title>histogram</title>\n";
    html += "<rect x=\"" + coordinate(left) + "\" y=\"" + coordinate(top) + "\" width=\"" + coordinate(plot_w) +
            "\" height=\"" + coordinate(plot_h) + "\" fill=\"#fafafa\" stroke=\"#bbb\"/>\n";
    // Values run upwards, as in the control chart; bars grow to the right.
    const double bin_h = plot_h / static_cast<double>(bins);
    // Bin 0 holds the lowest values and is therefore drawn at the bottom: with 10 bins of height
    // 15 it starts at y 143, and bin 9 starts at 8. The half unit taken off the height leaves a
    // gap between bars.
    for (std::size_t b = 0; b < bins; ++b) {
        if (count[b] == 0)
            continue;
        const double w = (plot_w - 4) * static_cast<double>(count[b]) / full;
        html += "<rect x=\"" + coordinate(left) + "\" y=\"" + coordinate(top + plot_h - (b + 1) * bin_h) +
                "\" width=\"" + coordinate(w) + "\" height=\"" + coordinate(bin_h - 0.5) +
                "\" fill=\"#7a9fd6\"><title>" + std::to_string(count[b]) + "</title></rect>";
    }
    html += "\n";
    std::vector<chart_line> lines;
    lines.push_back({sc.y(c.nominal, top, plot_h), nominal_colour, dashed, {}});
    if (limits.usl)
        lines.push_back({sc.y(*limits.usl, top, plot_h), spec_colour, "", {}});
    if (limits.lsl)
        lines.push_back({sc.y(*limits.lsl, top, plot_h), spec_colour, "", {}});
    draw_lines(html, lines, left, left + plot_w, false);
    if (curve) {
        constexpr int steps = 60;
        std::string points;
        // Walks up the whole value range in 61 points and turns the axes round: the expected count
        // sets x, and the value sets y through the same scale as the bars.
        for (int i = 0; i <= steps; ++i) {
            const double v = sc.low + (sc.high - sc.low) * i / steps;
            const double z = (v - s.mean) / *s.s;
            const double expected = peak * std::exp(-0.5 * z * z);
            points += coordinate(left + (plot_w - 4) * expected / full) + "," + coordinate(sc.y(v, top, plot_h)) + " ";
        }
        points.pop_back();
        html += "<polyline class=\"normal-curve\" points=\"" + points +
                "\" fill=\"none\" stroke=\"#222\" stroke-width=\"1.2\"/>\n";
    }
    html += "<text x=\"" + coordinate(left + plot_w) +
            "\" y=\"169\" font-size=\"9\" fill=\"#444\" "
            "text-anchor=\"end\">most: " +
            std::to_string(most) + "</text>\n</svg>";
}

// The page's start: the title, what was tallied, the folder and the date.
void report_heading(std::string& html, const std::string& folder, const std::string& date, const tally& t)
{
    // The heading stays in html without being written; the first write of a later section takes it
    // along.
    page_start(html, "Statistics: " + folder);
    html +=
        "<h1>Statistics of " + std::to_string(t.protocols.size()) + " protocol" + (t.protocols.size() == 1 ? "" : "s");
    if (t.alternate)
        html += std::string(" with the alternate tolerances of ") + file_names::tallybook_settings;
    html += "</h1>\n";
    if (t.alternate) {
        std::string changed;
        for (const characteristic& c : t.characteristics) {
            // The flag is set only where an alternate tolerance really differed from a protocol's
            // own, so a characteristic whose alternate tolerances equal the printed ones is not
            // listed.
            if (!c.alternate)
                continue;
            changed += changed.empty() ? "" : ", ";
            changed += std::to_string(c.id.number) + "/" + std::to_string(c.id.measurement) + " " + html_text(c.name);
        }
        html += "<p class=\"alternate\">Alternate tolerances changed: " +
                (changed.empty() ? std::string("no characteristic") : changed) + "</p>\n";
    }
    html += "<p>Folder: <b>" + html_text(folder, true) + "</b><br>Date: " + html_text(date) + "<br>" +
            std::to_string(t.characteristics.size()) + " characteristics, " + std::to_string(t.skipped.size()) +
            " files skipped</p>\n";
}

// The statistics table, one row per characteristic, and the note on the
// limits below it.
void statistics_table(platform::text_writer& file, std::string& html, const tally& t,
                      const std::vector<summary>& summaries)
{
    html += "<h2>Statistics</h2>\n<table>\n<thead><tr>";
    for (const char* title : statistics_columns)
        html += std::string("<th>") + title + "</th>";
    html += "</tr></thead>\n<tbody>\n";
    bool any_differ = false;
    for (std::size_t i = 0; i < t.characteristics.size(); ++i) {
        const characteristic& c = t.characteristics[i];
        // summaries runs parallel to the characteristics: entry i must belong to characteristic i.
        // chart_sections relies on the same order.
        const summary& s = summaries[i];
        const auto fields = statistics_row(c, s, decimal_comma);
        html += "<tr>";
        for (std::size_t f = 0; f < fields.size(); ++f) {
            // The numbers 2, 13 and 14 are positions in the row from statistics_row: the name,
            // which is left-aligned and carries the star, the Cpk and the count out of tolerance.
            // A change to the column order there has to be followed here.
            const char* cls = f == 2 ? "" : " class=\"n\"";
            // A Cpk of exactly 1.33 is not highlighted, and neither is one that is not set.
            if (f == 13 && s.cpk && *s.cpk < 1.33)
                cls = " class=\"n low\"";
            if (f == 14 && c.out_of_tol > 0)
                cls = " class=\"n out\"";
            html += std::string("<td") + cls + ">" + html_text(fields[f]);
            if (f == 2 && c.limits_differ) {
                html += " <b title=\"nominal or tolerance differs between protocols\">*</b>";
                any_differ = true;
            }
            html += "</td>";
        }
        html += "</tr>\n";
        // Writing and emptying the buffer after each row keeps memory use independent of the
        // number of characteristics.
        file.write(html);
        html.clear();
    }
    html +=
        "</tbody>\n</table>\n<p class=\"note\">Highlighted: values out of tolerance, Cpk below 1,33. "
        "Limits: USL = nominal + upper tol, LSL = nominal + lower tol, with ";
    if (t.alternate)
        html += std::string("the alternate tolerances where ") + file_names::tallybook_settings + " gives them, else ";
    html += "the tolerances of the first protocol that has the characteristic; ";
    // Goes into the page unescaped, as do the column titles above, so these texts must already be
    // valid markup.
    html += limit_rule;
    html +=
        "; both tolerances 0: no limits. At a natural boundary Cp is empty and Cpk = (USL - mean) / 3s. "
        "Control limits UCL, LCL = mean &plusmn; 2,66 &middot; mean moving range of the values in protocol "
        "order.";
    if (any_differ)
        html +=
            " <b>*</b> The nominal or a tolerance differs between protocols; each value is judged "
            "against its own protocol's limits.";
    html += "</p>\n";
}

// One section per characteristic: its control chart and its histogram.
void chart_sections(platform::text_writer& file, std::string& html, const tally& t,
                    const std::vector<summary>& summaries)
{
    html += "<h2>Charts</h2>\n<div class=\"charts\">\n";
    for (std::size_t i = 0; i < t.characteristics.size(); ++i) {
        const characteristic& c = t.characteristics[i];
        html += "<section><h3>" + std::to_string(c.id.number) + "/" + std::to_string(c.id.measurement) + " " +
                html_text(c.name) + "</h3>\n";
        control_chart(html, c, summaries[i]);
        histogram(html, c, summaries[i]);
        html += "\n</section>\n";
        // A section can hold hundreds of points, so it is written out before the next one is
        // built.
        file.write(html);
        html.clear();
    }
    html += "</div>\n";
}

// The protocols read and the files skipped with their reasons.
void file_lists(platform::text_writer& file, std::string& html, const tally& t)
{
    html += "<h2>Protocols read</h2>\n<ul class=\"files\">\n";
    for (const std::string& name : t.protocols) {
        html += "<li>" + html_text(name, true) + "</li>\n";
        // Names are short, so they are collected to about 60000 bytes before a write. What is left
        // at the end stays in html for the caller to write.
        if (html.size() > 60000) {
            file.write(html);
            html.clear();
        }
    }
    html += "</ul>\n";
    if (!t.skipped.empty()) {
        html += "<h2>Files skipped</h2>\n<table>\n<tr><th>file</th><th>reason</th></tr>\n";
        // The reason is treated as a file name too, because for a copy it ends with the name of
        // the earlier file.
        for (const skipped_file& s : t.skipped)
            html += "<tr><td>" + html_text(s.name, true) + "</td><td>" + html_text(skip_reason_text(s), true) +
                    "</td></tr>\n";
        html += "</table>\n";
    }
}

}  // namespace

// Folder and file names go through the platform's routine, which is handed append_escaped for the
// markup characters; other text is escaped directly. Callers must set file_name for text that
// contains such a name.
std::string html_text(std::string_view text, bool file_name)
{
    std::string out;
    if (file_name)
        platform::append_name_to_markup(out, text, append_escaped);
    else
        append_escaped(out, text);
    return out;
}

bool write_html_report(const std::string& path, const std::string& folder, const std::string& date, const tally& t,
                       const std::vector<summary>& summaries, platform::output_set& outputs)
{
    platform::text_writer file;
    if (!file.open(path, platform::write_mode::replace_on_commit))
        return false;
    std::string html;
    // The sections share one buffer, and each may leave a remainder in it, so they have to run in
    // page order, and the write after the closing tags brings out the rest.
    report_heading(html, folder, date, t);
    statistics_table(file, html, t, summaries);
    chart_sections(file, html, t, summaries);
    file_lists(file, html, t);
    html += "</body>\n</html>\n";
    file.write(html);
    return file.finish(outputs);
}

bool write_values_page(const std::string& path, const std::string& folder, const tally& t,
                       platform::output_set& outputs)
{
    platform::text_writer file;
    if (!file.open(path, platform::write_mode::replace_on_commit))
        return false;
    std::string html;
    page_start(html, "Values: " + folder);
    html += "<h1>Values read</h1>\n<p>Folder: <b>" + html_text(folder, true) +
            "</b></p>\n<table>\n<tr><th>number</th><th>measurement</th><th>name</th><th>file</th><th>value</th></tr>\n";
    for (const characteristic& c : t.characteristics) {
        // The cells that are the same for every value of a characteristic are built once and
        // repeated in each row.
        const std::string head = "<tr><td class=\"n\">" + std::to_string(c.id.number) + "</td><td class=\"n\">" +
                                 std::to_string(c.id.measurement) + "</td><td>" + html_text(c.name) + "</td><td>";
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            // protocol_of turns the position of the value into the index of its protocol, which
            // stays right where protocols lack the characteristic or hold it twice; k itself would
            // then name the wrong file.
            html += head + html_text(t.protocols[c.protocol_of(k)], true) + "</td><td class=\"n\">" +
                    decimal_text(c.values[k], decimal_comma) + "</td></tr>\n";
            if (html.size() > 60000) {
                file.write(html);
                html.clear();
            }
        }
    }
    html += "</table>\n</body>\n</html>\n";
    file.write(html);
    return file.finish(outputs);
}

}  // namespace tabulix::tallybook
