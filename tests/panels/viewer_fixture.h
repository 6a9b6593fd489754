#pragma once
// A memory viewer opened as the main window opens it, with the calculator reset, a host that refreshes it
// after the face's redraw, and scripted pop-up menus.

#include "dispatch/calculator_reset.h"
#include "face/access_keys.h"
#include "face/gui_vars.h"
#include "panels/memory_container.h"
#include "panels/viewer_ui.h"
#include "tests/panels/panel_test_host.h"

#include "ground/globals.h"
#include "ground/state.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace PanelTest {

/// Chooses menu items by caption and records what the viewer asked for.
class ScriptedUi : public Panels::ViewerUi {
  public:
    std::optional<QString> choice;   // the caption to choose; nothing dismisses the menu
    std::vector<QStringList> menus;  // captions of every menu popped up ("-" for separators)
    std::vector<QStringList> texts;  // the same with their access keys' marks ("&Copy")
    QStringList disabled;            // captions shown disabled in the last menu
    std::function<void()> whileOpen; // runs while the menu is open (a program step, say)
    int loads = 0;
    std::vector<Panels::SaveParts> saves;
    int focusCalls = 0;
    std::vector<std::string> drawn;

    QAction* popUp(QMenu& menu) override {
        QStringList captions, marked;
        disabled.clear();
        QAction* chosen = nullptr;
        for (QAction* a : menu.actions()) {
            const QString caption = AccessKeys::shown(a->text());
            captions << (a->isSeparator() ? QStringLiteral("-") : caption);
            marked << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (!a->isSeparator() && !a->isEnabled()) disabled << caption;
            if (choice && caption == *choice) chosen = a;
        }
        menus.push_back(captions);
        texts.push_back(marked);
        if (whileOpen) whileOpen();
        return chosen;
    }
    void memoryLoad() override { ++loads; }
    void showSaveDialog(const Panels::SaveParts& parts) override { saves.push_back(parts); }
    void focusKeyField() override { ++focusCalls; }
    void dspNumber(const std::string& text) override { drawn.push_back(text); }
};

class Viewer : public ::testing::Test {
  protected:
    void SetUp() override {
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Global_Variables::bWinMem = true;
        host.viewer = &viewer;
        Ports::setHost(&host);
        Panels::setViewerUi(&ui);
        viewer.Event_Open();
    }
    void TearDown() override {
        Panels::setViewerUi(nullptr);
        Ports::setHost(nullptr);
        Global_Variables::bWinMem = false;
        Gui_Vars::colorDsp = savedColorDsp;
    }
    /// Clicks a list row with the menu set to choose `caption` (nothing: dismiss).
    void choose(std::optional<QString> caption) { ui.choice = std::move(caption); }
    QString stk(int row, int col) const { return viewer.lbStk()->textModel()->text(row, col); }
    QString reg(int row, int col) const { return viewer.lbReg()->textModel()->text(row, col); }
    QString prg(int row, int col) const { return viewer.lbPrg()->textModel()->text(row, col); }
    static void setClipboard(const QString& t) { QGuiApplication::clipboard()->setText(t); }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

    const Gui_Vars::Rgb savedColorDsp = Gui_Vars::colorDsp;
    Host host;
    ScriptedUi ui;
    Panels::MemoryContainer viewer;
};

} // namespace PanelTest
