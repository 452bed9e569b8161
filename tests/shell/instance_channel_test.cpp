#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "shell/instance_channel.h"

namespace kinovar {
namespace {

class InstanceChannel : public ::testing::Test {
 protected:
  QString name() const { return dir_.filePath(QStringLiteral("KINOVAR")); }
  QTemporaryDir dir_;
};

TEST_F(InstanceChannel, NoRunningCopyMeansAFirstStart) { EXPECT_FALSE(handOverToRunningCopy(name())); }

TEST_F(InstanceChannel, ASecondStartBringsTheRunningCopyToTheFront) {
  InstanceServer server;
  ASSERT_TRUE(server.listen(name()));
  QSignalSpy inFront(&server, &InstanceServer::inFrontRequested);
  EXPECT_TRUE(handOverToRunningCopy(name()));
  EXPECT_TRUE(inFront.wait(2000));
  EXPECT_EQ(inFront.count(), 1);
}

TEST_F(InstanceChannel, OtherCommandsAreIgnored) {
  InstanceServer server;
  ASSERT_TRUE(server.listen(name()));
  QSignalSpy inFront(&server, &InstanceServer::inFrontRequested);
  for (const QByteArray& command : {QByteArray("infront\n"), QByteArray("INFRONTX\n"), QByteArray(4096, 'A'),
                                    QByteArray("CLOSE")}) {
    QLocalSocket socket;
    socket.connectToServer(name());
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(command);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
  }
  QTest::qWait(200);
  EXPECT_EQ(inFront.count(), 0);
  // The server still serves afterwards.
  EXPECT_TRUE(handOverToRunningCopy(name()));
  EXPECT_TRUE(inFront.wait(2000));
}

TEST_F(InstanceChannel, ASocketLeftByACrashedCopyIsTakenOver) {
  // A bound socket file that nobody listens on any more.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = name().toLocal8Bit();
  ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);

  EXPECT_FALSE(handOverToRunningCopy(name()));
  InstanceServer server;
  EXPECT_TRUE(server.listen(name()));
}

}  // namespace
}  // namespace kinovar
