// Window system: window classes and windows, the thread's message queue, keyboard
// focus, icons and the text drawing of the user interface.
#pragma once
#include <windows.h>

// The procedure a window class sends each of its windows' messages through; DefWindowProcA handles
// what it leaves.
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// The window class record. Pointer-sized members follow the platform's layout:
// 48 bytes on 32-bit Windows, 80 on 64-bit.
typedef struct tagWNDCLASSEXA {
    // Set to sizeof(WNDCLASSEXA) before the record is passed to RegisterClassExA.
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    // Extra bytes the system keeps with the class and with each of its windows.
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    // The small icon; a class may leave it null.
    HICON hIconSm;
} WNDCLASSEXA, *LPWNDCLASSEXA;
typedef WNDCLASSEXA WNDCLASSEX;

// What PeekMessageA fills in, and what TranslateMessage and DispatchMessageA read;
// DispatchMessageA hands it to the procedure of hwnd's class.
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // When the message was posted, and the cursor position in screen coordinates at that moment.
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

// What WM_NCCREATE and WM_CREATE carry in lParam.
typedef struct tagCREATESTRUCTA {
    // The last argument, param, that CreateWindowExA was given.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Size and position come in the reverse of CreateWindowExA's argument order (cy, cx, y, x), so
    // this layout must stay as it is.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

// Class styles.
#define CS_VREDRAW 0x0001
// Class styles are bits and combine with |.
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080

// Window styles.
#define WS_OVERLAPPED 0x00000000L
// WS_CAPTION is WS_BORDER | WS_DLGFRAME: 0x00800000 | 0x00400000 = 0x00C00000.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// 0 | 0x00C00000 | 0x00080000 | 0x00040000 | 0x00020000 | 0x00010000 = 0x00CF0000.
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
// INT_MIN as an int; passed as x or width, it lets the system choose the position or size.
#define CW_USEDEFAULT ((int)0x80000000)

// Show commands.
#define SW_HIDE 0
// SW_NORMAL and SW_MAXIMIZE are other names for SW_SHOWNORMAL and SW_SHOWMAXIMIZED.
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// PostQuitMessage posts it; PeekMessageA returns it, and no window procedure receives it.
#define WM_QUIT 0x0012
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_MOUSEACTIVATE 0x0021
// Sent before WM_CREATE; both carry a CREATESTRUCTA pointer in lParam.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
// wParam holds the virtual-key code; TranslateMessage posts WM_CHAR for keys that make characters.
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208

// WM_ACTIVATE's low word.
#define WA_INACTIVE 0
// WA_ values are compared against the low word of WM_ACTIVATE's wParam.
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// Mouse message key flags.
#define MK_LBUTTON 0x0001
// MK_ flags are bits of a mouse message's wParam and may be set together.
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// PeekMessage options.
#define PM_NOREMOVE 0x0000
// Without PM_REMOVE (that is, with PM_NOREMOVE) the message stays in the queue for the next call.
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Virtual-key codes. The letters and digits are their ASCII upper-case codes.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
// The generic Shift code; VK_LSHIFT and VK_RSHIFT tell the two sides apart.
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// VK_MENU is the Alt key.
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
// The keypad digits are contiguous, so digit n is VK_NUMPAD0 + n.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// Contiguous: Fn is VK_F1 + n - 1; for example, F5 is 0x70 + 4 = 0x74.
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
// Which character the OEM keys carry depends on the keyboard layout.
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

// DrawText format flags.
#define DT_TOP 0x00000000
// DT_TOP and DT_LEFT are zero, so they are the defaults and cannot be tested with &.
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Applies only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
// DT_CALCRECT measures the text into rect and draws nothing.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800

// An integer resource id, which LoadIconA accepts with a null instance.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define MAKEINTRESOURCE MAKEINTRESOURCEA

// Window classes and windows.
ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);
// Returns null on failure; param reaches WM_NCCREATE and WM_CREATE as lpCreateParams.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                            LPVOID param);
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);
HWND WINAPI GetDesktopWindow(void);
HWND WINAPI GetParent(HWND window);
BOOL WINAPI ShowWindow(HWND window, int showCommand);
BOOL WINAPI UpdateWindow(HWND window);
BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);

// Messages.
BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WINAPI TranslateMessage(const MSG* message);
LRESULT WINAPI DispatchMessageA(const MSG* message);
// SendMessageA calls the procedure and waits for its result; PostMessageA queues the message and
// returns at once.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
VOID WINAPI PostQuitMessage(int exitCode);

// Focus and activation.
HWND WINAPI GetFocus(void);
// Returns the window that had the focus before.
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetActiveWindow(void);
HWND WINAPI GetForegroundWindow(void);

// Icons.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);

// Device contexts and text.
HDC WINAPI GetDC(HWND window);
// Each GetDC is matched by one ReleaseDC.
int WINAPI ReleaseDC(HWND window, HDC dc);
// A length of -1 means text is null-terminated.
int WINAPI DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);

// The undecorated names map to the ANSI functions; no wide versions are declared.
#define RegisterClassEx RegisterClassExA
#define UnregisterClass UnregisterClassA
#define CreateWindowEx CreateWindowExA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define DefWindowProc DefWindowProcA
#define LoadIcon LoadIconA
#define DrawText DrawTextA
