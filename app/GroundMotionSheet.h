// The "Rekaman Gempa" sheet: a suite of ground-motion records opened from its CSV file, or
// records added one by one, scaled to the MCER curve of the run shown over the period range of
// the building's period (or a range typed in). The suite runs on a thread of its own with a
// progress bar and a cancel button; the table lists each record with its factor, the chart shows
// the scaled spectra against the target, and the selected record's acceleration, velocity and
// displacement are drawn over time. "Cocokkan" runs the suite matched to the target instead
// (motions/SpectralMatching.h): the chart then shows the matched spectra, and the selected
// record's histories before and after its matching.
#pragma once

#include "app/WindowLanguage.h"
#include "results/CalculationRun.h"
#include "results/MotionsRun.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;

namespace kev {

class Prompts;

class GroundMotionSheet : public QWidget {
    Q_OBJECT
public:
    explicit GroundMotionSheet(Prompts& prompts, QWidget* parent = nullptr);
    ~GroundMotionSheet() override;

    // The run shown in the window: its class's MCER curve is the target. A run of several
    // classes, or none, gives no target. Results scaled to another target are cleared.
    void setRun(const RunResult& run);
    void clearRun();

    // Handlers.
    void btnMotionOpenClick();
    void btnMotionAddClick();
    void btnMotionRunClick();
    void btnMotionMatchClick();
    void btnMotionCancelClick();

    // Opens the suite at `path`; false (with the message shown) for a file that cannot be read
    // or is no suite.
    bool openSuite(const QString& path);
    // Adds a record of one component, or of two when `second` is not empty, read as AT2 files.
    void addRecord(const QString& first, const QString& second = {});
    // Starts the suite's run, as "Hitung" does (or "Cocokkan", with `match`); false when it could
    // not start (the reason shown).
    bool startRun(bool match = false);
    // Whether a run is going on.
    bool running() const { return worker_ != nullptr; }

    // The records' texts: the suite's file, the period or range typed here, the job's other
    // texts as it kept them; and the factors of the suite as last scaled.
    MotionTexts motionTexts() const;
    std::vector<MotionFactor> factors() const;
    // What a job keeps of the sheet: its texts when there is a suite's file and they read (a job
    // is refused whole otherwise); nothing for a sheet without a suite's file.
    std::optional<MotionTexts> jobMotions() const;
    // Shows a job's records (none: an empty sheet): opens its suite, fills in its period or
    // range; the factors it kept are shown until the suite is run again. A suite's file that
    // cannot be opened stays named, with its rows empty.
    void showMotions(const std::optional<MotionTexts>& texts,
                     const std::vector<MotionFactor>& factors);

    // The suite's last run, when it went through.
    const std::optional<MotionsRun>& result() const { return result_; }
    // The pictures as last drawn.
    const QImage& chartImage() const { return chart_; }
    const QImage& historyImage() const { return history_; }

    // Controls, found by these names in tests.
    QPushButton* btnMotionOpen = nullptr;
    QPushButton* btnMotionAdd = nullptr;
    QLineEdit* EdMotionSuite = nullptr; // the suite's file, read-only
    QLineEdit* EdMotionPeriod = nullptr;
    QLineEdit* EdMotionRange = nullptr;
    QPushButton* btnMotionRun = nullptr;
    QPushButton* btnMotionMatch = nullptr;
    QPushButton* btnMotionCancel = nullptr;
    QProgressBar* MotionProgress = nullptr;
    QLabel* MotionStatus = nullptr;
    QTableWidget* MotionTable = nullptr;
    QLabel* MotionChart = nullptr;
    QLabel* MotionHistoryView = nullptr;

signals:
    // The suite's run ended: scaled, refused or cancelled.
    void runFinished();
    // The records or their texts changed (a job would save something else).
    void changed();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saySummary();
    WindowTexts texts_{staticMetaObject};
    void createControls();
    void layOutControls();
    void clearResult();
    void showSuiteRows();
    void showResult();
    void showSelectedHistory();
    void drawChart();
    void finishRun(MotionsRun motions);
    void setRunning(bool running);
    void say(const QString& text);

    Prompts& prompts_;
    QLabel* intro_ = nullptr;
    std::optional<DesignValues> values_; // the run's class: its design values, TL and Tmax
    int Kelas_ = 0;
    double TL_ = 0.0;
    double Tmax_ = 0.0;
    Suite suite_;
    QString suitePath_;     // empty while the suite is records added here
    MotionTexts keptTexts_; // a job's texts that the sheet does not show
    std::vector<MotionFactor> keptFactors_;
    std::optional<MotionsRun> result_;
    QImage chart_;
    QImage history_;
    QThread* worker_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

} // namespace kev
