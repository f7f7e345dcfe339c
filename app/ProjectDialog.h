// The project dialog: the project block that the PDF report prints at its head, entered once and
// kept with the job.
#pragma once

#include "results/ProjectBlock.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QPlainTextEdit;

namespace kev {

class ProjectDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProjectDialog(QWidget* parent = nullptr);

    void setProject(const ProjectBlock& project);
    ProjectBlock project() const;

    // A box per field of the block, in the report's order, named "edProject0", "edProject1",
    // ...; the note, last, has lines of its own.
    std::vector<QLineEdit*> lines;
    QPlainTextEdit* note = nullptr;
};

} // namespace kev
