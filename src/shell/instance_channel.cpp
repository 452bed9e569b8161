#include "shell/instance_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace kinovar {

namespace {

constexpr int kConnectMs = 1000;
constexpr int kCommandBytes = 64;  // a command longer than this is not one of ours

}  // namespace

QString instanceServiceName() {
  // The runtime folder is the user's own; without one, the temporary folder with the user's id
  // keeps two users' copies apart.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
    return QDir(runtime).filePath(QString::fromLatin1(kInstanceService));
  return QDir(QDir::tempPath())
      .filePath(QString::fromLatin1(kInstanceService) + QLatin1Char('-') + QString::number(::getuid()));
}

bool handOverToRunningCopy(const QString& serviceName) {
  QLocalSocket socket;
  socket.connectToServer(serviceName);
  if (!socket.waitForConnected(kConnectMs)) return false;  // the normal case of a first start
  socket.write(QByteArray(kInFrontCommand) + '\n');
  socket.waitForBytesWritten(kConnectMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectMs);
  return true;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() { close(); }

bool InstanceServer::listen(const QString& serviceName) {
  if (server_->listen(serviceName)) return true;
  if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
  // Nobody answered the hand-over, so the socket is a leftover.
  QLocalServer::removeServer(serviceName);
  return server_->listen(serviceName);
}

void InstanceServer::close() {
  if (server_->isListening()) server_->close();
}

bool InstanceServer::isListening() const { return server_->isListening(); }

void InstanceServer::accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    auto readCommands = [this, socket](bool ended) {
      while (socket->canReadLine()) {
        if (socket->readLine(kCommandBytes + 1).trimmed() == kInFrontCommand) emit inFrontRequested();
      }
      if (ended) {
        // The last command may come without its line end.
        if (socket->read(kCommandBytes + 1).trimmed() == kInFrontCommand) emit inFrontRequested();
      } else if (socket->bytesAvailable() > kCommandBytes) {
        socket->abort();
      }
    };
    connect(socket, &QLocalSocket::readyRead, this, [readCommands] { readCommands(false); });
    connect(socket, &QLocalSocket::disconnected, this, [readCommands, socket] {
      readCommands(true);
      socket->deleteLater();
    });
  }
}

}  // namespace kinovar
