// A sheet of the window's tabs that is made the first time it is needed. The holder stands in the
// tab from the start, under the tab's object name, so that the sheet is shown, found and
// remembered by that name; it makes its sheet, which fills it, when it is first shown or when the
// sheet is first asked for. A sheet made later is made in the language of the moment.
#pragma once

#include <QWidget>

#include <functional>

namespace kev {

class LazySheet : public QWidget {
    Q_OBJECT
public:
    // `make` makes the sheet without a parent, as a tab's sheet is made; `ready` is given it once
    // it fills the holder and before it is shown: what the window connects to it and shows on it.
    // Both are called once.
    LazySheet(const QString& name, std::function<QWidget*()> make,
              std::function<void(QWidget&)> ready, QWidget* parent = nullptr);

    // The sheet, made now if it was not yet.
    QWidget* sheet();
    // The sheet once made; null before.
    QWidget* made() const { return sheet_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QWidget*()> make_;
    std::function<void(QWidget&)> ready_;
    QWidget* sheet_ = nullptr;
};

// The same for a sheet of the type `Sheet`.
template <class Sheet> class LazySheetOf : public LazySheet {
public:
    LazySheetOf(const QString& name, std::function<Sheet*()> make,
                std::function<void(Sheet&)> ready, QWidget* parent = nullptr)
        : LazySheet(
              name, [make = std::move(make)]() -> QWidget* { return make(); },
              [ready = std::move(ready)](QWidget& sheet) { ready(static_cast<Sheet&>(sheet)); },
              parent) {}

    Sheet* sheet() { return static_cast<Sheet*>(LazySheet::sheet()); }
    Sheet* made() const { return static_cast<Sheet*>(LazySheet::made()); }
};

} // namespace kev
