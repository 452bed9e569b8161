// The link's service windows, as the main menu, the setup windows and the test windows call them.
// Windows called directly run modally on the caller's context.
#pragma once

class QDialog;

namespace kinovar {

class ThreadContext;

// The COM port of the serial unit: lists the ports that can be opened, stores the one chosen in
// GLO:COMPORT and the setting Globals/ComPort, and opens the link on it when the window closes.
void SelectComPort();

// The communication monitors of the USB unit: raw frames of format F, of format G, and of the
// check-station unit.
void TestComm();
void TestCommV5();
void TestCommCheckStation();

// Firmware download: the byte-by-byte loader of the older unit ("Update Kinovar program") and the
// boot loader of the newer one ("Update VRX program").
void KinovarDownload_V4();
void KV5_Download();

// The video capture window, which only says that the function does not exist in this version.
// It runs as a logical thread of its own: start it with WindowEntryPoints::start, which gives it
// its context, shows it and ends the context when it closes; the caller may close it through the
// returned window (null once it is gone: keep it in a QPointer).
QDialog* RuzevaCaptureOCX(ThreadContext& context);

}  // namespace kinovar
