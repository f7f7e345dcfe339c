// The "Klasifikasi Situs" sheet: a table of the soil log's layers that can be typed into, pasted
// into from a spreadsheet, loaded from and saved to a CSV file; the averages and the site class
// follow every change, and "Gunakan kelas ini" hands the class to the window.
#pragma once

#include "app/WindowLanguage.h"
#include "results/CalculationRun.h"
#include "seismic/SoilLog.h"

#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kev {

class Prompts;

class SoilSheet : public QWidget {
    Q_OBJECT
public:
    explicit SoilSheet(Prompts& prompts, QWidget* parent = nullptr);

    // The classification of the table as it stands; empty while it cannot be classified.
    const std::optional<SoilClassSource>& classified() const { return classified_; }

    // Handlers.
    void btnSoilOpenClick();
    void btnSoilSaveClick();
    void btnSoilUseClick();
    // Puts a spreadsheet's cells (tab-separated lines) into the table from the current cell on.
    void pasteCells(const QString& text);

    // Fills the table from a log file; false (with the message shown) for a file that cannot be
    // read or is not a log.
    bool loadLog(const QString& path);
    // The table as a log's CSV text (empty while it is no log), its name, and whether its last
    // layer goes on to 30 m: what a job keeps of it.
    std::string logText() const;
    std::string logName() const;
    bool extendLastLayer() const;
    // Fills the table with `layers` under the name `name`, as a job kept them.
    void showLog(const std::string& name, const std::vector<SoilLayer>& layers,
                 bool extendLastLayer);

    // Controls, found by these names in tests.
    QTableWidget* SoilTable = nullptr;
    QCheckBox* CBSoilExtend = nullptr; // the last layer goes on to 30 m
    QPlainTextEdit* SoilResult = nullptr;
    QPushButton* btnSoilOpen = nullptr;
    QPushButton* btnSoilSave = nullptr;
    QPushButton* btnSoilUse = nullptr;

signals:
    // The user chose to use the class found: Kelas 1..5, or 6 for SF.
    void classChosen(int Kelas);
    // The table, its log's name or its last layer changed: classified() may give another class.
    void logChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A new language: the sheet's texts in it.
    void changeEvent(QEvent* event) override;

private:
    SoilLogRead readTable() const;
    // Reads the table, classifies it and shows the outcome.
    void updateClassification();
    void setRows(const std::vector<std::vector<std::string>>& rows);

    Prompts& prompts_;
    WindowTexts texts_{staticMetaObject};
    std::optional<SoilClassSource> classified_;
    QString logName_; // the file last loaded or saved; the table's own name before
    QString lastLogPath_;
    bool filling_ = false; // the table is being filled: no update per cell
};

} // namespace kev
