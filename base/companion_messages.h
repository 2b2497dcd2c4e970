// The private messages quillWend posts to the companion mapper's window ("quillWARPCls",
// titled "quillWend"), both parameters 0: shared by the two programs.
#pragma once
#include <windows.h>

constexpr UINT MSG_CONFIG_CLOSED = WM_USER + 26;
constexpr UINT MSG_CONFIG_RELOAD = WM_USER + 27;
constexpr UINT MSG_LOG_TOGGLED = WM_USER + 28;
constexpr UINT MSG_RECORD_ARMED = WM_USER + 29;
constexpr UINT MSG_RECORD_ENDED = WM_USER + 30;
