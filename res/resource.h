// Resource ids of quillWend, grouped by template. A control id is unique within its template
// (the same button picture or help icon keeps its id on every page that shows it); the
// resources test walks every dialog template and fails on a repeated id.
#pragma once

// A fixed text or picture that nothing refers to
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Program icon
#define IDI_PROGRAM 108

// Pictures
#define IDB_BUTTON1 109  // hardware buttons 1-5: normal at 109 + 2k, selected at 110 + 2k
#define IDB_BUTTON1_SELECTED 110
#define IDB_BUTTON2 111
#define IDB_BUTTON2_SELECTED 112
#define IDB_BUTTON3 113
#define IDB_BUTTON3_SELECTED 114
#define IDB_BUTTON4 115
#define IDB_BUTTON4_SELECTED 116
#define IDB_BUTTON5 117
#define IDB_BUTTON5_SELECTED 118
#define IDB_PAD_UP 119  // the pad with one direction marked, then unmarked
#define IDB_PAD_DOWN 120
#define IDB_PAD_LEFT 121
#define IDB_PAD_RIGHT 122
#define IDB_PAD_CENTRE 123
#define IDB_PAD 124
#define IDB_LEARNING_ON 128
#define IDB_LEARNING_OFF 132
#define IDB_HELP 136
#define IDB_SAVE_CLEAN 139    // blue diskette: nothing to store
#define IDB_SAVE_PENDING 140  // red diskette: a change waits to be stored
#define IDB_DELETE 141
#define IDB_BANNER 143
#define IDB_FIRST_PAGE_PICTURE IDB_BUTTON1  // the pages keep 109-124 in one array
#define IDB_PAGE_PICTURE_COUNT 16

// Template 101: the container dialog (no controls)
#define IDD_CONTAINER 101

// Template 102: the About page
#define IDD_ABOUT 102
#define IDC_TEXT_WEB_ADDRESS 1001
#define IDC_IMAGE_HELP 1016  // help icon on every page
#define IDC_ICON_PROGRAM 1019

// Template 103: the Buttons page
#define IDD_BUTTONS 103
#define IDC_COMBO_APP 1006
#define IDC_IMAGE_SAVE_PRESS 1008
#define IDC_IMAGE_SAVE_DOUBLE 1009
#define IDC_IMAGE_SAVE_HOLD 1010
#define IDC_COMBO_PRESS 1011
#define IDC_COMBO_DOUBLE 1012
#define IDC_COMBO_HOLD 1013
#define IDC_CHECK_NO_DEFAULT 1014
#define IDC_IMAGE_DELETE 1015
// IDC_IMAGE_HELP 1016
#define IDC_IMAGE_BUTTON1 1031  // hardware buttons 1-5, also on the Settings page
#define IDC_IMAGE_BUTTON2 1032
#define IDC_IMAGE_BUTTON3 1033
#define IDC_IMAGE_BUTTON4 1034
#define IDC_IMAGE_BUTTON5 1035
#define IDC_IMAGE_PAD 1036
#define IDC_LABEL_PRESS 1045
#define IDC_LABEL_DOUBLE 1046
#define IDC_LABEL_HOLD 1047
#define IDC_CHECK_NO_NAVIGATION 1050

// Template 105: the Settings page
#define IDD_SETTINGS 105
#define IDC_SLIDER_DELAY 1015
// IDC_IMAGE_HELP 1016
#define IDC_LABEL_LANGUAGE 1021
#define IDC_COMBO_LANGUAGE 1022
#define IDC_LABEL_DELAY 1026
// IDC_IMAGE_BUTTON1 ... IDC_IMAGE_BUTTON5 1031-1035
#define IDC_TEXT_CODE 1037
#define IDC_LABEL_LEARNING 1042
#define IDC_IMAGE_LEARNING_OFF 1043
#define IDC_IMAGE_LEARNING_ON 1044
#define IDC_TEXT_LEARNING_HINT 1057
#define IDC_IMAGE_UNMAP 1058

// Template 107: the macro and shortcut picker
#define IDD_PICKER 107
// IDOK 1, IDCANCEL 2
#define IDC_BUTTON_RECORD 1025
#define IDC_LIST_NAMES 1039
