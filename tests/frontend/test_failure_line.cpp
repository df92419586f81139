// The failure line a program prints for a failure a library gave back.
#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "platform/failure.h"
#include "platform/textfile.h"

namespace tabulix {
namespace {

// Standard error while `print` runs, and what it returned.
template <typename Print>
std::string printed(Print print, int& result)
{
    testing::internal::CaptureStderr();
    result = print();
    return testing::internal::GetCapturedStderr();
}

TEST(FailureLine, NamesTheProgramSetAtStartTheFileAndTheSystemsReason)
{
    frontend::set_program_name("vdagroup");
    platform::take_file_error_reason();  // nothing left over from elsewhere
    struct line_case {
        const char* name;
        platform::outcome outcome;
        frontend::file_form form;
        int exit_code;
        std::string line;
    };
    const line_case cases[] = {
        {"no failure: nothing printed", std::nullopt, frontend::file_form::plain, 0, ""},
        {"plain, no reason", platform::failure{.what = "cannot read", .file = "a.vda", .reason = ""},
         frontend::file_form::plain, 1, "vdagroup: cannot read a.vda\n"},
        {"quoted, with the reason",
         platform::failure{.what = "cannot write", .file = "my out.vda", .reason = "No space left on device"},
         frontend::file_form::quoted, 1, "vdagroup: cannot write \"my out.vda\": No space left on device\n"},
    };
    for (const line_case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = -1;
        EXPECT_EQ(printed([&] { return frontend::exit_code(c.outcome, c.form); }, result), c.line);
        EXPECT_EQ(result, c.exit_code);
    }
}

TEST(FailureLine, AFileFailureKeepsTheReasonNotedWhenItWasMade)
{
    frontend::set_program_name("oemfix");
    platform::note_file_error(EIO);
    const platform::failure failed = platform::file_failure("cannot write", "list.txt");
    // The reason travels with the failure: a later failure of another file
    // neither replaces it nor is printed with it.
    platform::note_file_error(ENOSPC);
    int result = 0;
    const std::string line = printed([&] { return frontend::fail(failed); }, result);
    platform::take_file_error_reason();
    EXPECT_EQ(line, "oemfix: cannot write list.txt: " + std::string(std::strerror(EIO)) + "\n");
    EXPECT_EQ(result, 1);
}

}  // namespace
}  // namespace tabulix
