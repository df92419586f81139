// Runs check_qif.py on QIF documents: valid against the QIF 3.0 schemas,
// ids unique, idMax right, every list's n right. Linux only (xmllint and
// python3); on Windows the documents are compared byte for byte with the
// ones checked on Linux.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system.h"
#include "support/testsupport.h"

namespace tabulix::test {

inline bool can_check_qif() { return !platform::is_windows; }

// "ok", or the problems found, one per line.
inline std::string check_qif(const std::vector<std::string>& paths)
{
    temp_folder dir;
    platform::process_request request;
    request.arguments = {"/usr/bin/python3", TABULIX_SPC_TEST_DIR "check_qif.py", TABULIX_QIF_SCHEMAS};
    request.arguments.insert(request.arguments.end(), paths.begin(), paths.end());
    request.stdout_file = dir / "out";
    request.stderr_file = dir / "err";
    platform::run_and_wait(request);
    std::string out = read_file(dir / "out") + read_file(dir / "err");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// Expects the document at `path` to pass check_qif (where it can be checked).
inline void expect_valid_qif(const std::string& path)
{
    if (can_check_qif()) {
        EXPECT_EQ(check_qif({path}), "ok") << path;
    }
}

}  // namespace tabulix::test
