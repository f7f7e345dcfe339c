// The "Gaya Lateral" sheet: the building's levels as a table that can be typed into, pasted into
// from a spreadsheet (tabs, decimal commas), opened from and saved to a CSV file; the structural
// system of each direction chosen from the table by its groups, and searched; the periods and the
// base shears of the user's analysis. The window runs again on every change, and the sheet shows
// the run's forces: the values with their clauses, a table of the levels and a drawing of the
// forces and shears per direction.
#pragma once

#include "app/WindowLanguage.h"
#include "results/CalculationRun.h"
#include "results/ForceRequest.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kev {

class Prompts;
class ForceDiagramView;

class LateralForceSheet : public QWidget {
    Q_OBJECT
public:
    explicit LateralForceSheet(Prompts& prompts, QWidget* parent = nullptr);

    // The building and its systems as the sheet holds them, for the run's request; nothing while
    // the table has no level or cannot be read (the sheet says why).
    std::optional<BuildingTexts> texts() const;
    // Fills the sheet with a job's building, or empties it.
    void showTexts(const std::optional<BuildingTexts>& texts);
    // Shows the forces of the run shown; none: the run was refused or not made yet.
    void showRun(const RunResult* run);

    // Handlers.
    void btnForceOpenClick();
    void btnForceSaveClick();
    // Puts a spreadsheet's cells (tab-separated lines) into the table from the current cell on.
    void pasteCells(const QString& text);
    // Fills the table from a building's CSV file; false (with the message shown) for a file that
    // cannot be read or is no building.
    bool loadBuilding(const QString& path);

    // Controls, found by these names in tests.
    QTableWidget* ForceLevels = nullptr;
    QLineEdit* EdSystemSearch = nullptr; // narrows both lists of systems
    QComboBox* CBSystemX = nullptr;
    QComboBox* CBSystemY = nullptr; // its first entry: the same as X
    QLineEdit* EdPeriodX = nullptr;
    QLineEdit* EdPeriodY = nullptr;
    QLineEdit* EdRsaShearX = nullptr;
    QLineEdit* EdRsaShearY = nullptr;
    QCheckBox* CBTaStories = nullptr;
    QPushButton* btnForceOpen = nullptr;
    QPushButton* btnForceSave = nullptr;
    QLabel* ForceStatus = nullptr; // what the table lacks, a refusal, or a system not permitted
    QTabWidget* ForceResults = nullptr;
    QTableWidget* ForceResultX = nullptr;
    QTableWidget* ForceResultY = nullptr;
    QWidget* ForceDiagramX = nullptr;
    QWidget* ForceDiagramY = nullptr;
    QPlainTextEdit* ForceValues = nullptr; // every value with its clause or table

signals:
    // The building, a system, a period or a shear changed.
    void buildingChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The texts, and the forces shown, in the window's new language.
    void changeEvent(QEvent* event) override;

private:
    QLabel* makeIntro();
    void makeLevelTable();
    void makeBuildingControls();
    QGridLayout* layOutChoices();
    QWidget* layOutInput(QLabel* intro, QGridLayout* choices);
    QWidget* makeResults();
    void addDirectionPage(const QString& name, const char* caption, QTableWidget*& table,
                          ForceDiagramView*& diagram, QWidget*& diagramWidget);
    void connectControls();
    BuildingRead readTable() const;
    void setRows(const std::vector<std::vector<std::string>>& rows);
    void fillSystems(QComboBox* box, bool sameAsX);
    void nameSystems();
    void filterSystems(const QString& text);
    void selectSystem(QComboBox* box, const std::string& code);
    void changed();
    void clearResults();
    void showTable(QTableWidget* table, const std::vector<std::string>& headings,
                   const std::vector<std::vector<std::string>>& rows);
    // Shows `shown_` in the window's language.
    void showForces();

    Prompts& prompts_;
    WindowTexts texts_{staticMetaObject};
    // What the last run gave: no run (nothing), a run without forces (an empty outcome), or its
    // forces or their refusal.
    std::optional<std::optional<ForcesOutcome>> shown_;
    QString buildingName_; // the file last opened or saved; the table's own name before
    QString lastPath_;
    bool filling_ = false; // the sheet is being filled: no change per cell
    QString tableStatus_;  // why the table gives no building, or empty
    ForceDiagramView* diagramX_ = nullptr;
    ForceDiagramView* diagramY_ = nullptr;
};

} // namespace kev
