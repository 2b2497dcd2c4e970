// What quillWend and the companion mapper share: the settings key both read, the names of
// their windows, by which each finds the other, and the private messages quillWend posts to
// the companion's window, both parameters 0.
#pragma once
#include <windows.h>

// Under HKEY_CURRENT_USER.
inline constexpr wchar_t kSettingsKeyPath[] = L"Software\\lorvaTech\\quillWend";
// quillWend's main window and the companion's hidden one, both titled kWindowTitle.
inline constexpr wchar_t kMainWindowClass[] = L"quillWENDCls";
inline constexpr wchar_t kCompanionClass[] = L"quillWARPCls";
inline constexpr wchar_t kWindowTitle[] = L"quillWend";

constexpr UINT MSG_CONFIG_CLOSED = WM_USER + 26;
constexpr UINT MSG_CONFIG_RELOAD = WM_USER + 27;
constexpr UINT MSG_LOG_TOGGLED = WM_USER + 28;
constexpr UINT MSG_RECORD_ARMED = WM_USER + 29;
constexpr UINT MSG_RECORD_ENDED = WM_USER + 30;
