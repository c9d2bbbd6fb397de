// The command tests run bmf-tool in process, which wants a QCoreApplication as its main() has.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("bmf-tool");
    return RUN_ALL_TESTS();
}
