/*
 * Fills a tally_settings from the lines of the settings text and looks up alternate tolerances in
 * it. read_tally_settings starts from the defaults and hands the lines one by one to
 * apply_tally_line, which overwrites a single value or map entry, so a later line wins over an
 * earlier one for the same setting. The wildcard matching stands apart and shares no state with
 * the rest.
 */
#include "tallybook/tally_settings.h"

#include <cstdlib>
#include <vector>

#include "platform/file_names.h"
#include "platform/textfile.h"
#include "protocol/settings.h"
#include "protocol/text.h"

namespace tabulix::tallybook {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n')
            ++i;
        if (i > start)
            out.emplace_back(text.substr(start, i - start));
    }
    return out;
}

// A whole number without sign: false for anything else.
bool read_count(const std::string& word, int& out)
{
    // Nine digits at most: 999999999 still fits an int, so atoi cannot overflow.
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::atoi(word.c_str());
    return true;
}

// A decimal number with a comma or a point: "-0,05", "+0.1", "0".
bool read_tolerance(std::string word, double& out)
{
    for (char& c : word)
        if (c == ',')
            c = '.';
    // Letters are kept out because strtod would also take "inf", "nan" or "1e5".
    if (word.empty() || word.find_first_not_of("+-.0123456789") != std::string::npos)
        return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // strtod must use up the whole word: "1.2.3" stops after "1.2" and is refused.
    return end == word.c_str() + word.size();
}

}  // namespace

void apply_tally_line(tally_settings& settings, std::string_view line)
{
    std::string key, number, text;
    const int value = split_settings_line(key, number, text, line);
    if (key == "row_header") {
        settings.row_header = value;
    } else if (key == "header_lines") {
        settings.header_lines = value;
    } else if (key == "files") {
        const std::string_view pattern = trimmed(line.substr(key.size()));
        if (!pattern.empty())
            settings.files = pattern;
    } else if (key == "Sondertoleranz") {
        const auto w = words(line.substr(key.size()));
        characteristic_key which;
        if (w.size() < 4 || !read_count(w[0], which.number) || !read_count(w[1], which.measurement))
            return;
        // The label runs up to the first two words that are tolerances.
        for (std::size_t k = 2; k + 1 < w.size(); ++k) {
            // With "1 0 Rund 0,008 0", Rund is no tolerance and joins the label, then 0,008 and 0
            // are stored as upper and lower. Without such a pair the loop runs out and nothing is
            // stored.
            tolerance_pair tolerances;
            if (read_tolerance(w[k], tolerances.upper) && read_tolerance(w[k + 1], tolerances.lower)) {
                settings.alternate[which] = tolerances;
                return;
            }
            if (!which.label.empty())
                which.label.push_back(' ');
            which.label += w[k];
        }
    }
}

const tolerance_pair* alternate_tolerances(const tally_settings& settings, const characteristic_key& which)
{
    auto found = settings.alternate.find(which);
    if (found == settings.alternate.end() && !which.label.empty())
        found = settings.alternate.find({which.number, which.measurement, {}});
    // Points into the map, so it is valid only as long as the settings and this entry live.
    return found == settings.alternate.end() ? nullptr : &found->second;
}

tally_settings read_tally_settings(const std::string& folder)
{
    tally_settings settings;
    platform::text_reader file;
    settings.path = open_settings_file(file, folder, file_names::tallybook_settings);
    if (settings.path.empty())
        return settings;
    std::string line;
    while (file.read_line(line, settings_piece_length))
        apply_tally_line(settings, line);
    // The loop ends both at the end of the file and on a failure; lines applied before a failure
    // stay in effect.
    settings.read_failed = file.failed();
    return settings;
}

bool matches_pattern(std::string_view pattern, std::string_view name)
{
    // Iterative wildcard match: on a mismatch, go back to the last '*' and let
    // it take one more character.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || ascii_lower(pattern[p]) == ascii_lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // With "*.txt" and "a.b.txt" the first dot matches but b is not t, so the star takes
            // one more character and the match restarts at b, until ".txt" fits the end.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over may stand for nothing; "*.*" still needs a dot in the name.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace tabulix::tallybook
