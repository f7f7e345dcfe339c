// "Data hazard...": installs a hazard grid from a folder (PGA-SS-S1.CSV and TL.CSV) under a name
// in the user's data folder, where it is the grid in use from the next start. The folder and the
// name are asked for; the grids installed are told after an installation.
#pragma once

#include <filesystem>

class QWidget;

namespace kev {

class Prompts;

class GridInstallDialog {
public:
    GridInstallDialog(QWidget* window, Prompts& prompts, std::filesystem::path userDataDir);

    // Asks for the folder and the name, installs the grid and tells the outcome; a cancelled
    // question installs nothing.
    void run();

private:
    QWidget* window_;
    Prompts& prompts_;
    std::filesystem::path userDataDir_;
};

} // namespace kev
