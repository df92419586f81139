// Resource ids and texts of the dialog program, shared by the resource script
// and the C++ sources. Texts are Windows-1252 bytes written as octal escapes
// (\374 is the u with diaeresis), which both compilers read alike.
#pragma once

// Controls that are never addressed.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// The standard buttons (their system values).
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif

// Dialogs, strings, icon.
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_TABULIX_DIALOG 102
#define IDR_MAINFRAME 128

// System menu command of the about entry.
#define IDM_ABOUTBOX 0x0010

// Controls of the main dialog.
#define IDC_EXPRESS_WIZARD 1000
#define IDC_EXTENDED_WIZARD 1002
#define IDC_STATISTICS 1003
#define IDC_SETTINGS 1004
#define IDC_EXCEL_STATISTICS 1005
#define IDC_ALTERNATE_TOLERANCES 1006
#define IDC_BATCH_EDITOR 1007
#define IDC_HTML_DEBUG 1008

#define TEXT_DIALOG_CAPTION "tabulix"
#define TEXT_EXPRESS_WIZARD "Express Wizard"
#define TEXT_EXPRESS_WIZARD_NOTE "Convert Values into an Excel-Sheet"
#define TEXT_EXTENDED_WIZARD "Extended Wizard"
#define TEXT_EXTENDED_WIZARD_NOTE "Create Script and collect multiple Sources"
#define TEXT_STATISTICS "Statsitics"
#define TEXT_STATISTICS_NOTE "Convert files of a folder for Statistics"
#define TEXT_ALTERNATE_TOLERANCES "Alternate Tolerances"
#define TEXT_HTML_DEBUG "HTML-Debug"
#define TEXT_EXCEL_STATISTICS "Excel-Statistics"
#define TEXT_EXCEL_STATISTICS_NOTE "Gather ansd compare  values of  a cell from multiple Excel-files "
#define TEXT_SETTINGS "Settings"
#define TEXT_SETTINGS_NOTE "Select and change the Colums (Store to Protocol-Path)"
#define TEXT_BATCH_EDITOR "Batch-Editor"
#define TEXT_BATCH_EDITOR_NOTE "Special: Edit *.bat -Files"
#define TEXT_CANCEL "Abbrechen"

#define TEXT_ABOUT_CAPTION "Info \374ber tabulix"
#define TEXT_ABOUT_VERSION "tabulix Version 1.0"
#define TEXT_ABOUT_ENTRY "&Info \374ber tabulix..."
