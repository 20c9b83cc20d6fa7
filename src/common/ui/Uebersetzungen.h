#pragma once

class QCoreApplication;

namespace kivo {

// Loads Qt's own German texts (file dialogs, print dialog, standard buttons)
// into the application. Without the translation files installed the dialogs
// stay English; the program works the same.
void DeutscheStandardtexteLaden(QCoreApplication& app);

} // namespace kivo
