// The SPC exports' pieces: header labels and their values, the measurement's
// date and time, characteristic numbers and the name-based UUID.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "export/characteristics.h"
#include "export/name_uuid.h"
#include "export/spc_header.h"
#include "protocol/classify.h"

namespace tabulix {
namespace {

TEST(SpcHeader, LabelValueRunsFromTheColonToTwoBlanks)
{
    struct label_case {
        const char* line;
        const char* label;
        const char* value;
    };
    // A value ends at two blanks, a tab or the line end, so single blanks stay inside it and one
    // at the end is trimmed. A label found inside a longer word does not end the search: in the
    // sixth case the first Teil belongs to Teilenummer and the second one counts. The last case
    // drops the control character \x0F, which separates characteristics in a DFQ value line and
    // would split the record there.
    const label_case cases[] = {
        {"Auftrag     : A-2024-0815        Los: 37        St\xFC"
         "ck: 5 von 20\r\n",
         "Auftrag", "A-2024-0815"},
        {"Auftrag     : A-2024-0815        Los: 37        St\xFC"
         "ck: 5 von 20\r\n",
         "Los", "37"},
        {"Teil        : Lagerdeckel LD-4711\n", "Teil", "Lagerdeckel LD-4711"},
        // "Teil" is not the start of "Teilenummer", nor the end of "Bauteil".
        {"Teilenummer : 4711-203\n", "Teil", ""},
        {"Bauteil: Deckel\n", "Teil", ""},
        {"Teilenummer : 4711-203        Teil: Deckel\n", "Teil", "Deckel"},
        // No colon: no value; a colon with nothing after it: none either.
        {"Teil Deckel\n", "Teil", ""},
        {"Los:\n", "Los", ""},
        {"Los:   \r\n", "Los", ""},
        {"Datum:14.03.2024\tUhrzeit: 09:42\n", "Datum", "14.03.2024"},
        {"Maschine    : KMG 3, Taster T1 \xD8"
         "3 mm \r\n",
         "Maschine",
         "KMG 3, Taster T1 \xD8"
         "3 mm"},
        {"Programm : LD4711\x0F_A\n", "Programm", "LD4711_A"},
    };
    for (const label_case& c : cases)
        EXPECT_EQ(label_value(c.line, c.label), c.value) << c.line << " / " << c.label;
}

TEST(SpcHeader, HeaderEndsAtTheFirstElementOrMeasurementLine)
{
    header_labels labels = default_header_labels();
    // The key ends at the first blank; the blanks around the label and the line end do not belong
    // to it, or "Serien-Nr." would not be found below.
    apply_header_label_line(labels, "serial   Serien-Nr.  \r\n");
    apply_header_label_line(labels, "batch\r\n");  // switched off
    // An unknown key has to be passed over without disturbing the other labels.
    apply_header_label_line(labels, "colour Farbe\r\n");
    header_reader reader(labels);
    reader.line(line_other, "Teil : Deckel\r\n");
    reader.line(line_other, "Serien-Nr. : S-17   Los: 5\r\n");
    // The element line closes the header, so the Auftrag line after it leaves the order empty,
    // although its label is a known one.
    reader.line(line_element, "   1 Kreis\r\n");
    reader.line(line_other, "Auftrag : A-1\r\n");
    EXPECT_EQ(reader.values()[header_field::part_name], "Deckel");
    EXPECT_EQ(reader.values()[header_field::serial], "S-17");
    EXPECT_EQ(reader.values()[header_field::batch], "");
    EXPECT_EQ(reader.values()[header_field::order], "");
    // After reset the reader takes header lines again and has forgotten the last protocol's
    // values: the order is read now, and the part name is empty instead of still Deckel.
    reader.reset();
    reader.line(line_other, "Auftrag : A-2\r\n");
    EXPECT_EQ(reader.values()[header_field::order], "A-2");
    EXPECT_EQ(reader.values()[header_field::part_name], "");
}

TEST(SpcHeader, DateAndTime)
{
    struct date_case {
        const char* date;
        const char* time;
        const char* text;
    };
    // The date decides: without a valid one the text is empty, whatever the time. A time that is
    // missing or cannot be read only falls back to midnight. Short days, months and hours are
    // padded, and the year has two digits (24 gives 2024) or four; three or five are refused, as
    // are day 32 and month 13.
    const date_case cases[] = {
        {"14.03.2024", "09:42", "14.03.2024/09:42:00"},
        {"14.03.2024", "09:42:17", "14.03.2024/09:42:17"},
        {"4.3.2024", "9:05", "04.03.2024/09:05:00"},
        {"14.03.24", "", "14.03.2024/00:00:00"},
        {"14.03.2024", "Schicht 2", "14.03.2024/00:00:00"},
        {"", "09:42", ""},
        {"2024-03-14", "09:42", ""},
        {"32.03.2024", "09:42", ""},
        {"14.13.2024", "09:42", ""},
        {"14.03.202", "09:42", ""},
        {"14.03.20245", "09:42", ""},
    };
    for (const date_case& c : cases) {
        header_values values;
        values.value[static_cast<std::size_t>(header_field::date)] = c.date;
        values.value[static_cast<std::size_t>(header_field::time)] = c.time;
        EXPECT_EQ(header_date_time(values), c.text) << c.date << " " << c.time;
    }
}

TEST(SpcHeader, PartNumberFallsBackToDrawingThenPartName)
{
    // The fields are filled from the weakest to the strongest and none is cleared, so each step
    // shows that the new field wins over those already set.
    header_values values;
    auto set = [&](header_field f, const char* v) { values.value[static_cast<std::size_t>(f)] = v; };
    set(header_field::part_name, "Deckel");
    EXPECT_EQ(part_number_of(values), "Deckel");
    set(header_field::drawing, "4711-203 C");
    EXPECT_EQ(part_number_of(values), "4711-203 C");
    set(header_field::part_number, "4711");
    EXPECT_EQ(part_number_of(values), "4711");
}

TEST(SpcCharacteristics, NumberText)
{
    struct number_case {
        characteristic_key key;
        const char* text;
    };
    // The name stands in only for a number of 0: {1, 3, "D"} gives 1.3 and ignores the D, {1, 0,
    // "Rund"} gives 1.Rund. With neither number nor name the 0 itself is written. A 0 in the first
    // place is written as it is.
    const number_case cases[] = {
        {{1, 3, "D"}, "1.3"},
        {{1, 0, "Rund"}, "1.Rund"},
        {{12, 0, ""}, "12.0"},
        {{0, 7, "X"}, "0.7"},
    };
    for (const number_case& c : cases)
        EXPECT_EQ(characteristic_number_text(c.key), c.text);
}

TEST(SpcUuid, NameBasedInTheSuitesNamespace)
{
    // Python: uuid.UUID(bytes=sha1(namespace.bytes + name)[:16], version=5).
    struct uuid_case {
        std::string name;
        const char* uuid;
    };
    std::string long_name;
    for (int i = 0; i < 20; ++i)
        long_name += "0123456789";
    const uuid_case cases[] = {
        {"", "f3f77571-1fce-5157-b0e5-34230be80602"},
        {"abc", "06de6bde-ea31-5f4a-8c0b-7af98e0a03b2"},
        {long_name, "dc359e1f-7f4d-5a54-a04c-ebdf0d71ec75"},
    };
    for (const uuid_case& c : cases) {
        // Whole, and in pieces that cross the hash's 64-byte blocks.
        name_uuid whole;
        whole.add(c.name);
        EXPECT_EQ(whole.text(), c.uuid);
        name_uuid pieces;
        std::size_t at = 0;
        // For the 200-byte name the pieces start at 0, 1, 63, 127 and 192, and the last one holds
        // the remaining 8 bytes.
        for (std::size_t size : {1, 62, 64, 65, 1000}) {
            // substr throws when it starts beyond the end, so the start is held at the size: "abc"
            // gives "a", "bc" and then empty pieces, which must leave the hash as it is.
            pieces.add(std::string_view(c.name).substr(std::min(at, c.name.size()), size));
            at += size;
        }
        EXPECT_EQ(pieces.text(), c.uuid);
    }
}

TEST(SpcUuid, Sha1WithAndWithoutTheProcessorsInstructions)
{
    struct sha1_case {
        std::string bytes;
        std::array<std::uint8_t, 20> digest;
    };
    std::string million(1000000, 'a');
    // The lengths try the padding, a marker byte and an 8-byte length. 3 bytes fit one 64-byte
    // block with it; 56 + 9 = 65 spill into a second; a million bytes are exactly 15625 blocks, so
    // the padding gets a block to itself.
    const sha1_case cases[] = {
        {"abc", {0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e,
                 0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c, 0x9c, 0xd0, 0xd8, 0x9d}},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         {0x84, 0x98, 0x3e, 0x44, 0x1c, 0x3b, 0xd2, 0x6e, 0xba, 0xae,
          0x4a, 0xa1, 0xf9, 0x51, 0x29, 0xe5, 0xe5, 0x46, 0x70, 0xf1}},
        {million, {0x34, 0xaa, 0x97, 0x3c, 0xd4, 0xc4, 0xda, 0xa4, 0xf6, 0x1e,
                   0xeb, 0x2b, 0xdb, 0xad, 0x27, 0x31, 0x65, 0x34, 0x01, 0x6f}},
    };
    for (const sha1_case& c : cases) {
        // Both code paths must give the same digest, since a UUID may not depend on the machine
        // that computed it.
        for (bool instructions : {true, false}) {
            sha1 hash(instructions);
            hash.add(c.bytes);
            EXPECT_EQ(hash.digest(), c.digest) << c.bytes.size() << " bytes, instructions " << instructions;
        }
    }
}

}  // namespace
}  // namespace tabulix
