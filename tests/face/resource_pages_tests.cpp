// The program's pages of its built-in files are let go once a pass of paints has read from them, and a
// file read after that has the same bytes; a page that is a private copy is never let go.

#include "face/face_pictures.h"
#include "face/resource_pages.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ResourcePagesTest, TheBuiltInFilesPagesAreLetGoAndReadAgainTheSame) {
#ifndef __linux__
    GTEST_SKIP() << "pages are let go on Linux only";
#endif
    const std::span<const std::byte> pages = ResourcePages::of(QStringLiteral(":/assets"));
    ASSERT_FALSE(pages.empty());
    const QStringList files = {QStringLiteral(":/assets/KxNxN.png"), QStringLiteral(":/assets/Click.wav"),
                               QStringLiteral(":/assets/d00.png")};
    std::vector<QByteArray> before;
    for (const QString& f : files) {
        before.push_back(bytesOf(f));
        ASSERT_FALSE(before.back().isEmpty()) << f.toStdString();
    }
    EXPECT_GT(ResourcePages::residence(pages).resident, 0u);
    EXPECT_EQ(ResourcePages::residence(pages).privateCopies, 0u);

    ASSERT_TRUE(ResourcePages::letGo(pages));
    EXPECT_EQ(ResourcePages::residence(pages).resident, 0u);
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(bytesOf(files[i]), before[static_cast<size_t>(i)]) << files[i].toStdString();

    // The face lets them go itself, at the turn of the event loop after a pass of paints borrowed a picture.
    const QString former = FacePictures::folder();
    FacePictures::setFolder(QStringLiteral(":/assets/"));
    ASSERT_NE(FacePictures::borrow("DspFrm"), nullptr);
    EXPECT_GT(ResourcePages::residence(pages).resident, 0u);
    QCoreApplication::processEvents();
    EXPECT_EQ(ResourcePages::residence(pages).resident, 0u);
    FacePictures::setFolder(former);
}

TEST(ResourcePagesTest, APrivateCopyIsNeverLetGo) {
#ifndef __linux__
    GTEST_SKIP() << "pages are let go on Linux only";
#endif
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const std::unique_ptr<std::byte, decltype(&std::free)> buffer(
        static_cast<std::byte*>(std::aligned_alloc(page, 2 * page)), &std::free);
    ASSERT_NE(buffer, nullptr);
    std::memset(buffer.get(), 0x5a, 2 * page);
    const std::span<const std::byte> pages(buffer.get(), 2 * page);
    EXPECT_EQ(ResourcePages::residence(pages).privateCopies, 2u);
    EXPECT_FALSE(ResourcePages::letGo(pages));
    for (size_t i = 0; i < 2 * page; ++i)
        ASSERT_EQ(buffer.get()[i], std::byte{0x5a}) << i;
}

} // namespace
