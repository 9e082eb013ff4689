// The print-settings file: reading plus writing it (target under 0.2 ms),
// and the first show of the print-setup dialog, which reads it and fills
// both tabs (target under 200 ms, offscreen).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <string>

#include "crevonappcore.h"
#include "dlgprintset.h"
#include "printsettings.h"
#include "settingsfile.h"

#include "qtbenchmain.h"

static void BM_ReadAndWritePrintSettings(benchmark::State& state)
{
    PrintSettings settings;
    settings.margins[0] = 0.7f;
    CCrevonAppCore::WritePrintSettings(&settings);
    for (auto _ : state) {
        PrintSettings read;
        benchmark::DoNotOptimize(CCrevonAppCore::ReadPrintSettings(&read));
        read.startPage += 1;
        CCrevonAppCore::WritePrintSettings(&read);
    }
}
BENCHMARK(BM_ReadAndWritePrintSettings)->Unit(benchmark::kMicrosecond);

static void BM_PrintSetupDialogFirstShow(benchmark::State& state)
{
    const PrintSettings settings;
    CCrevonAppCore::WritePrintSettings(&settings);
    for (auto _ : state) {
        CDlgPrintSet dialog;
        dialog.show();
        QCoreApplication::processEvents();
        dialog.reject();
    }
}
BENCHMARK(BM_PrintSetupDialogFirstShow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The settings files go into a private configuration folder, removed at
    // the end.
    std::string folder = GetTempFolder() + "bench_printsettings.XXXXXX";
    if (mkdtemp(folder.data()) == nullptr)
        return 1;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const int result = RunQtBenchmarks(argc, argv);
    QDir(QString::fromStdString(folder)).removeRecursively();
    return result;
}
