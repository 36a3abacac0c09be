#pragma once

// Resource, control and command identifiers.

// Dialogs
#define IDD_TIMER_DIALOG 102
#define IDD_ABOUTBOX 142
#define IDD_INTRO 162

// Menu
#define IDR_MAIN_MENU 141

// Icon
#define IDR_MAINFRAME 128

// Bitmaps
#define IDB_ABOUT_PICTURE 144
#define IDB_LED_5 149
#define IDB_LED_8 150
#define IDB_LED_3 151
#define IDB_LED_1 152
#define IDB_LED_9 153
#define IDB_LED_0 154
#define IDB_LED_COLON 155
#define IDB_LED_6 156
#define IDB_LED_7 157
#define IDB_LED_4 158
#define IDB_LED_2 159

// Controls of the main dialog
#define IDC_HOURS 1000
#define IDC_SPIN_HOURS 1001
#define IDC_START 1002
#define IDC_MINUTES 1003
#define IDC_SPIN_MINUTES 1004
#define IDC_SECONDS 1005
#define IDC_SPIN_SECONDS 1006
#define IDC_COUNT_DOWN 1007
#define IDC_COUNT_UP 1008
#define IDC_PAUSE 1010
#define IDC_HOUR 1011
#define IDC_QUARTER 1012
#define IDC_ALARM 1013
#define IDC_CONTINUOUS 1014
#define IDC_PROGRESS 1016

// Control of the Introduction dialog
#define IDC_HELP_TEXT 1000

// Created at run time
#define IDC_STATUSBAR 300

// Menu commands
#define ID_PROGRAM_EXIT 3
#define ID_HELP_ABOUT 32772
#define ID_HELP_INTRODUCTION 32774
