#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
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

// A listening socket at `path`, as another program would leave one.
int squat(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = path.toLocal8Bit();
  std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool connectionWaiting(int listener) {
  pollfd p{listener, POLLIN, 0};
  return ::poll(&p, 1, 200) > 0;
}

// Without a runtime folder the socket lives in a folder of the user's own, made 0700; a folder of
// that name that anybody else could have made or entered means no second-start check at all, so
// a squatter there gets nothing and the program starts normally.
TEST_F(InstanceChannel, WithoutARuntimeFolderTheSocketLivesInAFolderOnlyTheUserEnters) {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const QByteArray tmp = qgetenv("TMPDIR");
  qunsetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", dir_.path().toLocal8Bit());
  const QString folder = dir_.filePath(QStringLiteral("kinovar-%1").arg(::getuid()));

  EXPECT_EQ(instanceServiceName(), folder + QStringLiteral("/KINOVAR"));
  struct stat info {};
  ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  ASSERT_EQ(::chmod(folder.toLocal8Bit().constData(), 0777), 0);  // opened up, or made by someone else
  const int squatter = squat(folder + QStringLiteral("/KINOVAR"));
  ASSERT_GE(squatter, 0);
  EXPECT_EQ(instanceServiceName(), QString());
  EXPECT_FALSE(handOverToRunningCopy(instanceServiceName()));
  EXPECT_FALSE(connectionWaiting(squatter));
  ::close(squatter);

  qputenv("TMPDIR", tmp);
  if (runtime.isNull()) qunsetenv("XDG_RUNTIME_DIR");
  else qputenv("XDG_RUNTIME_DIR", runtime);
}

// A socket that answers as another user is not our running copy: no "INFRONT" goes to it and the
// program starts as if it were the first. (Needs root to be another user.)
TEST_F(InstanceChannel, ARunningCopyOfAnotherUserIsNeverHandedOver) {
  if (::getuid() != 0) GTEST_SKIP() << "another user's socket needs root to set up";
  ASSERT_EQ(::chmod(dir_.path().toLocal8Bit().constData(), 0777), 0);
  const QByteArray path = name().toLocal8Bit();
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {  // the other user: listens, and tells the parent what it received
    char received[64] = {};
    ssize_t got = 0;
    char state = 'f';
    const int fd = ::setuid(65534) == 0 ? ::socket(AF_UNIX, SOCK_STREAM, 0) : -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd, 1) == 0) {
      ::chmod(path.constData(), 0777);
      state = 'r';
    }
    (void)::write(ready[1], &state, 1);
    pollfd p{fd, POLLIN, 0};
    if (state == 'r' && ::poll(&p, 1, 3000) > 0) {
      const int client = ::accept(fd, nullptr, nullptr);
      pollfd c{client, POLLIN, 0};
      if (::poll(&c, 1, 1000) > 0) got = ::read(client, received, sizeof received - 1);
    }
    (void)::write(report[1], received, size_t(got > 0 ? got : 0));
    ::_exit(0);
  }
  char state = 0;
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  if (state != 'r') {
    ::waitpid(child, nullptr, 0);
    GTEST_SKIP() << "the other user's socket could not be set up";
  }
  EXPECT_FALSE(handOverToRunningCopy(name()));
  ::close(report[1]);
  char received[64] = {};
  const ssize_t got = ::read(report[0], received, sizeof received);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_LE(got, 0) << "sent: " << received;
  for (int fd : {report[0], ready[0], ready[1]}) ::close(fd);
}

}  // namespace
}  // namespace kinovar
