// The names of every file the suite's programs write or look for in a
// folder: their outputs, the settings files, and the endings of temporary
// files and locks. A program names its files from here, and a program that
// must pass over the others' files (tallybook gathering protocols) reads
// the same list.
#pragma once

#include <array>

namespace tabulix::file_names {

// Outputs, each in the folder the program is given.
inline constexpr const char* tabcsv_table = "tabcsv.csv";
inline constexpr const char* tabxml_document = "tabxml.xml";
inline constexpr const char* workbook_script = "qv2xls.vbs";    // tabxlsnew and tabxlsadd, deleted after the run
inline constexpr const char* new_workbook = "qv2xls.xls";       // tabxlsnew
inline constexpr const char* filled_workbook = "qv2excel.xls";  // tabxlsadd
inline constexpr const char* tabread_table = "tabread.htm";
inline constexpr const char* tallybook_table = "tallybook.csv";
inline constexpr const char* tallybook_report = "tallybook.htm";
inline constexpr const char* tallybook_values_page = "tallybook_values.htm";
inline constexpr const char* tallybook_script = "tallybook.vbs";  // deleted after the run
inline constexpr const char* tallybook_workbook = "tallybook.xls";
inline constexpr const char* tabdfq_file = "tabdfq.dfq";         // AQDEF
inline constexpr const char* tabqif_document = "tabqif.qif";     // QIF 3.0 Results
inline constexpr const char* tallybook_aqdef = "tallybook.dfq";  // tallybook --dfq
inline constexpr const char* tallybook_qif = "tallybook.qif";    // tallybook --qif
inline constexpr const char* sheetcompare_table = "sheetcompare.csv";
inline constexpr const char* sheetcompare_report = "sheetcompare.htm";
inline constexpr const char* sheetcompare_script = "sheetcompare.vbs";  // Windows, deleted after the run
// The Extended Wizard's script in its target folder: this stem and the batch
// script ending (collect.sh, collect.bat); its tabread settings for plain
// printouts; the file its batch form reads a protocol number from.
inline constexpr const char* collect_script_stem = "collect";
inline constexpr const char* collect_settings = "collect.ini";
inline constexpr const char* collect_number = "collect.number";

// Settings files. A settings rewrite writes under a temporary name of the
// run (temporary_ending below); "tabulix_ini", the fixed temporary name such
// a rewrite has had, is still passed over where a folder holds one.
inline constexpr const char* suite_settings = "tabulix.ini";
inline constexpr const char* tallybook_settings = "tallybook.ini";
inline constexpr const char* fixed_rewrite_name = "tabulix_ini";
inline constexpr const char* spc_settings = "tabspc.ini";  // the header labels of the SPC exports
inline constexpr const char* sheetcompare_settings = "sheetcompare.ini";
// The wizards' last answers, in the user's settings folder.
inline constexpr const char* wizard_settings = "tabassist.ini";

// The names above that are not the statistics program's own (those all begin
// with tallybook_stem), for a program that passes over the suite's files
// among the protocols of a folder.
inline constexpr std::array<const char*, 11> other_outputs_and_settings = {
    tabcsv_table,   tabxml_document,    workbook_script, new_workbook,    filled_workbook, tabread_table,
    suite_settings, fixed_rewrite_name, tabdfq_file,     tabqif_document, spc_settings};
inline constexpr const char* tallybook_stem = "tallybook";

// pdfmaker's copy of the print job and the converter's output, in the job's
// folder.
inline constexpr const char* print_job_copy = "~tmpfile.ps";
inline constexpr const char* print_job_pdf = "~tmpfile.pdf";

// The ending of a file being written beside its final name (renamed onto it
// when complete), and of the lock held while a file is rewritten in place.
inline constexpr const char* temporary_ending = ".tabulix-tmp";
inline constexpr const char* lock_ending = ".tabulix-lock";

}  // namespace tabulix::file_names
