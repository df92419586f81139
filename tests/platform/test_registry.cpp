// The registry: its REGEDIT4 text form, and string values read, written and
// deleted through the registry of the system (a .reg file where there is none).
#include <gtest/gtest.h>

#include "platform/registry_text.h"
#include "platform/system.h"
#include "support/testsupport.h"

namespace platform = tabulix::platform;
using platform::parse_reg_text;
using platform::reg_document;
using platform::registry_root;
using tabulix::test::read_file;
using tabulix::test::temp_folder;
using tabulix::test::write_file;

namespace {

std::string value_of(const reg_document& doc, const std::string& key, const std::string& name)
{
    const platform::reg_key* k = platform::find_reg_key(doc, key);
    std::string value;
    if (!k || !platform::reg_string_value(*k, name, value))
        return "<none>";
    return value;
}

}  // namespace

TEST(RegText, ReadsKeysStringsEscapesAndTheDefaultValue)
{
    // The text mixes CR LF and LF line ends and has blanks around a name and its data, so the
    // reader has to accept these in one document.
    reg_document doc = parse_reg_text(
        "REGEDIT4\r\n"
        "\r\n"
        "; a comment\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\shbox\\FreePdfXP]\r\n"
        "\"gswin32c\"=\"C:\\\\gs\\\\bin\\\\gswin32c.exe\"\r\n"
        "\"Quoted\"=\"say \\\"hi\\\"\"\r\n"
        "\"Loose\"=\"C:\\gs\"\r\n"
        "  \"Spaced\" = \"x\"  \r\n"
        "\r\n"
        "[HKEY_CLASSES_ROOT\\FreePDF\\shell\\open\\command]\n"
        "@=\"\\\"C:\\\\Program Files\\\\FreePDF\\\\freepdf.exe\\\" \\\"%1\\\"\"\n");
    // The header, the comment and the empty lines make no keys, and the two bracketed lines make
    // one each.
    ASSERT_EQ(doc.keys.size(), 2u);
    const std::string settings = "HKEY_LOCAL_MACHINE\\SOFTWARE\\shbox\\FreePdfXP";
    EXPECT_EQ(value_of(doc, settings, "gswin32c"), "C:\\gs\\bin\\gswin32c.exe");
    EXPECT_EQ(value_of(doc, settings, "Quoted"), "say \"hi\"");
    EXPECT_EQ(value_of(doc, settings, "Loose"), "C:\\gs");  // an unknown escape stays as written
    EXPECT_EQ(value_of(doc, settings, "Spaced"), "x");
    EXPECT_EQ(value_of(doc, settings, "missing"), "<none>");
    // The path is asked for in another case than it was written, since key lookup ignores case.
    EXPECT_EQ(value_of(doc, "hkey_classes_root\\freepdf\\SHELL\\open\\command", ""),
              "\"C:\\Program Files\\FreePDF\\freepdf.exe\" \"%1\"");
}

TEST(RegText, TypedDataDeletionsAndRepeatedEntries)
{
    // A key named twice in different case is one key. A minus as data removes an earlier value,
    // and a minus inside the brackets removes an earlier key.
    reg_document doc = parse_reg_text(
        "REGEDIT4\n\n"
        "[HKEY_CURRENT_USER\\A]\n"
        "\"Count\"=dword:00000010\n"
        "\"Bytes\"=hex:01,02,\\\n"
        "  03,04\n"
        "\"Text\"=hex(1):41,42,00\n"
        "\"Gone\"=\"x\"\n"
        "\"Gone\"=-\n"
        "\"Twice\"=\"first\"\n"
        "[HKEY_CURRENT_USER\\A\\Sub]\n"
        "[HKEY_CURRENT_USER\\B]\n"
        "\"v\"=\"1\"\n"
        "[hkey_current_user\\a]\n"
        "\"twice\"=\"second\"\n"
        "[-HKEY_CURRENT_USER\\B]\n"
        "\"orphan\"=\"no key\"\n"
        "not a value line\n"
        "[broken\n");
    // A, A\Sub and B are created, the second "a" joins A, and the deletion takes B away, which
    // leaves two. The value after the deletion line has no key to go to and is dropped, as are the
    // two malformed lines.
    ASSERT_EQ(doc.keys.size(), 2u);
    const platform::reg_key* a = platform::find_reg_key(doc, "HKEY_CURRENT_USER\\A");
    ASSERT_NE(a, nullptr);
    // Count, Bytes, Text and Twice remain. Gone was deleted by its second line, and the later
    // "twice" replaced the data of Twice instead of adding a fifth value.
    ASSERT_EQ(a->values.size(), 4u);
    EXPECT_EQ(a->values[0].data, "dword:00000010");
    EXPECT_FALSE(a->values[0].is_string);
    // The backslash at the line end and the blanks that open the next line disappear when the two
    // are joined.
    EXPECT_EQ(a->values[1].data, "hex:01,02,03,04");
    // The value is there, as the check of values[0] shows, but typed data is not handed out as a
    // string.
    EXPECT_EQ(value_of(doc, "HKEY_CURRENT_USER\\A", "Count"), "<none>");
    // hex(1) is a string given as bytes: 41,42 are A and B, and the closing 00 is not part of the
    // text.
    EXPECT_EQ(value_of(doc, "HKEY_CURRENT_USER\\A", "Text"), "AB");
    EXPECT_EQ(value_of(doc, "HKEY_CURRENT_USER\\A", "Gone"), "<none>");
    EXPECT_EQ(value_of(doc, "HKEY_CURRENT_USER\\A", "Twice"), "second");
    EXPECT_EQ(platform::find_reg_key(doc, "HKEY_CURRENT_USER\\B"), nullptr);
    // No section names the root itself. It opens because keys exist below it.
    EXPECT_TRUE(platform::reg_key_opens(doc, "HKEY_CURRENT_USER"));
    EXPECT_TRUE(platform::reg_key_opens(doc, "HKEY_CURRENT_USER\\A\\sub"));
    // "Su" is only the beginning of the name "Sub", and a path matches by whole names.
    EXPECT_FALSE(platform::reg_key_opens(doc, "HKEY_CURRENT_USER\\A\\Su"));
    EXPECT_FALSE(platform::reg_key_opens(doc, "HKEY_CURRENT_USER\\B"));
}

TEST(RegText, WritesWhatItReadsBackAndKeepsLinesWhole)
{
    // The document is built by hand, written, read and written again, so a mistake shared by
    // writer and reader still shows against the literal text.
    reg_document doc;
    doc.keys.push_back({"HKEY_LOCAL_MACHINE\\SOFTWARE\\x", {}});
    // The flag at the end tells a string, which is escaped when written, from typed data, which is
    // written as it stands. The empty name becomes @.
    platform::set_reg_value(doc.keys[0], {"", "C:\\out\\", true});
    platform::set_reg_value(doc.keys[0], {"say \"a\\b\"", "\"q\"", true});
    // Written in quotes, this text would break after "one" and its second line would read as a key
    // of its own. The writer therefore puts it into hex(1) form, where 0d,0a is the line break.
    platform::set_reg_value(doc.keys[0], {"Lines", "one\r\n[HKEY_LOCAL_MACHINE\\evil]", true});
    platform::set_reg_value(doc.keys[0], {"Count", "dword:00000001", false});
    std::string text = platform::format_reg_text(doc);
    EXPECT_EQ(text,
              "REGEDIT4\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\x]\n"
              "@=\"C:\\\\out\\\\\"\n"
              "\"say \\\"a\\\\b\\\"\"=\"\\\"q\\\"\"\n"
              "\"Lines\"=hex(1):6f,6e,65,0d,0a,5b,48,4b,45,59,5f,4c,4f,43,41,4c,5f,4d,41,43,48,49,4e,45,5c,"
              "65,76,69,6c,5d,00\n"
              "\"Count\"=dword:00000001\n"
              "\n");
    reg_document back = parse_reg_text(text);
    ASSERT_EQ(back.keys.size(), 1u);
    EXPECT_EQ(value_of(back, "HKEY_LOCAL_MACHINE\\SOFTWARE\\x", ""), "C:\\out\\");
    EXPECT_EQ(value_of(back, "HKEY_LOCAL_MACHINE\\SOFTWARE\\x", "say \"a\\b\""), "\"q\"");
    EXPECT_EQ(value_of(back, "HKEY_LOCAL_MACHINE\\SOFTWARE\\x", "Lines"), "one\r\n[HKEY_LOCAL_MACHINE\\evil]");
    EXPECT_EQ(platform::format_reg_text(back), text);
}

// Blanks and backslashes at the end of a key's name, in any order, are not
// part of its path, so the path written back reads as the same path.
TEST(RegText, KeyPathsLoseBlanksAndBackslashesAtTheirEnds)
{
    struct {
        std::string_view line;
        std::string_view path;
    } const cases[] = {
        {"[X\\]", "X"},          {"[ X \\ ]", "X"},        {"[X\\ \\]", "X"},
        {"[X\t\\\\ \t\\]", "X"}, {"[X\x01\t\\]", "X\x01"}, {"[A\\ B\\]", "A\\ B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        reg_document doc = parse_reg_text(std::string(c.line) + "\n@=\"v\"\n");
        ASSERT_EQ(doc.keys.size(), 1u);
        EXPECT_EQ(doc.keys[0].path, c.path);
        const std::string text = platform::format_reg_text(doc);
        // The first writing may tidy the input, but a second round must change nothing, or the
        // file would drift with each rewrite.
        EXPECT_EQ(platform::format_reg_text(parse_reg_text(text)), text);
    }
}

// Lines that would not read back as they were written are no values: a file
// rewritten after a change keeps every other value as it was.
TEST(RegText, DataThatCannotBeWrittenBackIsNoValue)
{
    // A continuation that finds nothing to join still leaves dword:1 as a value. If the joined
    // data is empty, begins with an open quote, is a lone minus or holds a control character, no
    // value is made.
    struct {
        std::string_view lines;  // value lines of key [X], the last without line end
        std::string_view data;   // the value "" as read; "<none>" for no value
    } const cases[] = {
        {"@=dword:1\\\n  \n", "dword:1"},  // a continuation into an empty line
        {"@=dword:1\\", "dword:1"},        // ... and into the end of the text
        {"@=dword:1\\\\", "dword:1"},
        {"@=\\", "<none>"},
        {"@=\\\n\"", "<none>"},  // joined into a quote
        {"@=\\\n-", "<none>"},   // joined into a deletion mark
        {"@=\r\\", "<none>"},    // a control character in typed data
        {"@=dword:\x01", "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lines));
        reg_document doc = parse_reg_text("[X]\n" + std::string(c.lines));
        const platform::reg_key* key = platform::find_reg_key(doc, "X");
        ASSERT_NE(key, nullptr);
        // The cases write just the default value, so an empty list means that it was refused and
        // values[0] is otherwise the one to compare.
        EXPECT_EQ(key->values.empty() ? "<none>" : key->values[0].data, c.data);
        const std::string text = platform::format_reg_text(doc);
        EXPECT_EQ(platform::format_reg_text(parse_reg_text(text)), text);
    }
    // A key name with blanks before a minus still deletes: "[ -X]" never names a key "-X".
    reg_document doc = parse_reg_text("[X]\n[ -X]\n");
    // The second line removes the key made by the first, so no key is left.
    EXPECT_TRUE(doc.keys.empty());
}

// The registry of the system: a key made for the test below HKEY_CURRENT_USER.
class SystemRegistry : public ::testing::Test {
protected:
    // The path is relative to the root. Its parent "tabulix-test" belongs to the tests alone, and
    // cleaning up removes it whole.
    const std::string key = "Software\\tabulix-test\\registry";

    void SetUp() override
    {
        if (platform::is_windows) {
            // A run that was stopped may have left the key, so it is removed before the start as
            // well as at the end.
            remove_key();
            platform::process_request add;
            // The value is made with the system's own tool, so reading is checked against
            // something the platform layer did not write itself. /f keeps the tool from asking
            // before it overwrites.
            add.arguments = {"reg", "add", "HKCU\\" + key, "/v", "Name", "/d", "old value", "/f"};
            add.stdout_file = dir / "reg.out";
            ASSERT_EQ(platform::run_and_wait(add), 0);
        } else {
            // The old setting is kept for TearDown, because the variable belongs to the whole
            // process and later tests would otherwise use a file that is gone.
            old_registry_ = platform::environment("TABULIX_REGISTRY");
            platform::set_environment("TABULIX_REGISTRY", dir / "registry.reg");
            // Count is never touched by the test. It is here to show that a rewrite keeps typed
            // values.
            write_file(dir / "registry.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + key +
                                                 "]\r\n\"Name\"=\"old value\"\r\n"
                                                 "\"Count\"=dword:00000003\r\n\r\n");
        }
    }
    // googletest calls this even when an assertion in SetUp failed, so the key does not outlive a
    // failed start.
    void TearDown() override
    {
        if (platform::is_windows)
            remove_key();
        else
            platform::set_environment("TABULIX_REGISTRY", old_registry_);
    }
    // The exit code is ignored on purpose: the tool reports an error when there is no such key,
    // which is the normal case at the first call.
    void remove_key()
    {
        platform::process_request del;
        del.arguments = {"reg", "delete", "HKCU\\Software\\tabulix-test", "/f"};
        del.stdout_file = dir / "reg.out";
        del.stderr_file = dir / "reg.err";
        platform::run_and_wait(del);
    }

    temp_folder dir;
    std::string old_registry_;
};

TEST_F(SystemRegistry, ReadsWritesAndDeletesStringValues)
{
    const auto hkcu = registry_root::current_user;
    // The start value differs from any expected result, so a read that leaves it alone is noticed.
    std::string value = "stale";
    EXPECT_TRUE(platform::registry_key_exists(hkcu, key));
    // The parent has no section of its own in the .reg file and exists through the key below it.
    EXPECT_TRUE(platform::registry_key_exists(hkcu, "Software\\tabulix-test"));
    EXPECT_FALSE(platform::registry_key_exists(hkcu, key + "\\missing"));
    EXPECT_TRUE(platform::registry_read_string(hkcu, key, "Name", value));
    EXPECT_EQ(value, "old value");
    EXPECT_FALSE(platform::registry_read_string(hkcu, key, "Other", value));
    // A failed read empties the string, so a caller cannot go on with the text of an earlier read.
    EXPECT_EQ(value, "");

    // Quotes and a closing backslash both need escaping in the text form. Unescaped, the last
    // backslash would swallow the closing quote.
    EXPECT_TRUE(platform::registry_write_string(hkcu, key, "Name", "C:\\new \"value\"\\"));
    EXPECT_TRUE(platform::registry_write_string(hkcu, key, "Empty", ""));
    // Writing does not create a missing key, it only fails.
    EXPECT_FALSE(platform::registry_write_string(hkcu, key + "\\missing", "Name", "x"));
    EXPECT_TRUE(platform::registry_read_string(hkcu, key, "Name", value));
    EXPECT_EQ(value, "C:\\new \"value\"\\");
    // An empty string is a value like others: the read succeeds, unlike that of "Other", which
    // also left an empty text.
    EXPECT_TRUE(platform::registry_read_string(hkcu, key, "Empty", value));
    EXPECT_EQ(value, "");

    EXPECT_TRUE(platform::registry_delete_value(hkcu, key, "Name"));
    // The second deletion finds nothing and says so.
    EXPECT_FALSE(platform::registry_delete_value(hkcu, key, "Name"));
    EXPECT_FALSE(platform::registry_read_string(hkcu, key, "Name", value));
    EXPECT_TRUE(platform::registry_key_exists(hkcu, key));

    if (!platform::is_windows) {
        // The file stays a REGEDIT4 text file that keeps what it does not know.
        EXPECT_EQ(read_file(dir / "registry.reg"), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + key +
                                                       "]\r\n\"Count\"=dword:00000003\r\n"
                                                       "\"Empty\"=\"\"\r\n\r\n");
        // The rewrites leave no temporary or lock file beside the registry file.
        EXPECT_EQ(dir.files(), std::vector<std::string>{"registry.reg"});
    }
}

TEST(FileRegistry, MissingRegistryFileHasNoKeys)
{
    if (platform::is_windows)
        GTEST_SKIP() << "the system registry is always there";
    temp_folder dir;
    std::string old_registry = platform::environment("TABULIX_REGISTRY");
    // The folder "none" is never made, so there is neither a file to read nor a place to create
    // one, and writing has to fail too.
    platform::set_environment("TABULIX_REGISTRY", dir / "none/registry.reg");
    std::string value;
    EXPECT_FALSE(platform::registry_key_exists(registry_root::current_user, "Software"));
    EXPECT_FALSE(platform::registry_read_string(registry_root::current_user, "Software", "Name", value));
    EXPECT_FALSE(platform::registry_write_string(registry_root::current_user, "Software", "Name", "x"));
    // The checks above use EXPECT, which does not leave the test on a failure, so the old setting
    // is put back in that case too.
    platform::set_environment("TABULIX_REGISTRY", old_registry);
}
