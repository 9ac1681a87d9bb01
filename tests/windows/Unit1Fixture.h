// The main window tests' common ground: a fresh Form1 and Form2 for every
// test, an error box watcher, and the ways a user drives the window.
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "ErrorBoxWatcher.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

using kirvo::TForm1;
using kirvo::TForm2;
using kirvo::platform::TApplication;
using kirvo::platform::TButton;
using kirvo::platform::TEdit;
using kirvo::platform::TLabel;

// The locale the tests start from: a point as decimal separator.
inline const QLocale kPointLocale(QLocale::English, QLocale::UnitedStates);
inline const QLocale kCommaLocale(QLocale::German, QLocale::Germany);

// Base of the main window test classes; Qt Test calls its init and cleanup
// around every test of a derived class.
class Unit1Fixture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    // Shows and activates Form1; false when it never became active.
    bool ShowMain();
    // Replaces the box's text by typing, as a user does: select all, delete, type.
    void Type(TEdit* box, const QString& text);
    // Types the four parameter texts into Edit1 to Edit4.
    void SetTexts(const QString& demes, const QString& size, const QString& q, const QString& generations);
    // Clicks Run with the mouse.
    void ClickRun();
    // The four summary labels' captions joined by "|".
    QString Labels() const;
    // The chart's point labels, in point order.
    QStringList ChartLabels() const;
    // The chart's point values, in point order.
    std::vector<double> ChartValues() const;

    std::unique_ptr<ErrorBoxWatcher> boxes_;  // presses OK on every error box
    std::unique_ptr<TForm1> form_;            // Form1, created first as the program does
    std::unique_ptr<TForm2> help_;            // Form2, the help window of Form1
};
