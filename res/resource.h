// Resource ids of quillWend, grouped by template. Each number is used once.
#pragma once

// Program icon
#define IDI_PROGRAM 108

// Template 101: the container dialog (no controls)
#define IDD_CONTAINER 101
