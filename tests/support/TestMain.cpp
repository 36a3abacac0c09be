#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/WinApp.h"

// ctest's test discovery runs this binary without the tests' environment, so the headless
// platform is the default here. One 1024 x 768 screen without window frames makes window
// geometry exact.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    if (!std::getenv("QT_QPA_PLATFORM") ||
        std::string(std::getenv("QT_QPA_PLATFORM")) == "offscreen") {
        const QString config = dir.filePath("offscreen.json");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false,
                "screens": [{"name": "screen0", "x": 0, "y": 0, "width": 1024, "height": 768,
                             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.close();
        }
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit().constData(), 1);
    }
    QApplication app(argc, argv);
    AfxConfigureToolkit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
