// The failures tabcsv and tabxml share: a missing protocol, a folder in its
// place, and a folder where the output goes. Each ends with exit code 1, one
// line on standard error naming the file, nothing printed and no file written.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/testsupport.h"

namespace tabulix::test {

inline void expect_failures_leave_no_output(const std::string& tool, const char* output_name,
                                            const std::string& protocol_text)
{
    struct {
        const char* name;
        const char* protocol_name;  // written with the protocol when not empty
        const char* folder_name;    // a folder made beside it when not empty
        const char* named_file;     // the file the message names
    } const cases[] = {
        {"missing protocol", "", "", "p.txt"},
        {"protocol is a folder", "", "p.txt", "p.txt"},
        {"output cannot be created", "p.txt", output_name, output_name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder folder;
        if (*c.protocol_name)
            write_file(folder / c.protocol_name, protocol_text);
        if (*c.folder_name)
            std::filesystem::create_directory(folder / c.folder_name);
        const auto before = folder.files();
        const auto run = run_tool(tool, {folder.path(), "p.txt", "21", "0"});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(folder / c.named_file), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(folder.files(), before);
    }
}

}  // namespace tabulix::test
