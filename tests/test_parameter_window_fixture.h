#pragma once
// What the parameter window tests share: a virtual controller (see
// ParameterSimFixture), an English parameter window over it, and short-hands
// for the window's controls. A test class derives from it after QObject and
// opens the window in init(), closes it in cleanup().

#include "test_parameter_fixture.h"

#include "parameters/window/parameter_window.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QListWidget>
#include <QPushButton>
#include <memory>

class ParameterWindowFixture
{
protected:
    // Whether a new window gets its captions before the test starts.
    enum class Captions { Applied, NotApplied };

    // A fresh controller and a new window over it, in English, with the
    // controller's log emptied of what opening the window sent; false when
    // the controller cannot be reached.
    bool OpenWindow(Captions captions = Captions::Applied)
    {
        if (!m_sim.Start())
            return false;
        doralix::SetLanguageIndex(doralix::kEnglish);
        // The tests are about the window's own commands; the snapshot before
        // a restore has its own tests.
        doralix::WriteSetting(doralix::setting::kSnapshotsEnabled, QStringLiteral("0"));
        m_window = std::make_unique<doralix::parameters::TfrmParameter>();
        if (captions == Captions::Applied)
            m_window->ApplyCaptions();
        m_sim.controller->ClearLog();
        return true;
    }

    void CloseWindow()
    {
        m_window.reset();
        m_sim.Stop();
    }

    // The window's control `name`; null, with a warning, when it has none.
    template <typename T = QWidget>
    T *Control(const QString &name) const
    {
        auto *control = m_window->findChild<T *>(name);
        if (!control)
            qWarning("no control %s", qPrintable(name));
        return control;
    }

    void Click(const QString &button)
    {
        auto *control = Control<QPushButton>(button);
        QVERIFY2(control, qPrintable(button));
        control->click();
    }

    // The texts of the rows of list `list`, top to bottom.
    QStringList Rows(const QString &list) const
    {
        QStringList rows;
        const auto *widget = Control<QListWidget>(list);
        for (int row = 0; row < widget->count(); ++row)
            rows << widget->item(row)->text();
        return rows;
    }

    // Makes `row` the current row of list `list` and clicks it, as a user does.
    void SelectRow(const QString &list, int row)
    {
        auto *widget = Control<QListWidget>(list);
        widget->setCurrentRow(row);
        emit widget->itemClicked(widget->currentItem());
    }

    ParameterSimFixture m_sim;
    std::unique_ptr<doralix::parameters::TfrmParameter> m_window;
};
