// Resource ids of the wizard page (wizard_page.h), shared by the resource
// script of a program that shows wizard pages and the platform's code.
#pragma once

#define IDD_WIZARD_PAGE 300
#define IDC_WIZARD_MESSAGE 3001
#define IDC_WIZARD_PROMPT 3002
#define IDC_WIZARD_ANSWER 3003
#define IDC_WIZARD_BROWSE 3004
#define IDC_WIZARD_CHOICES 3005
