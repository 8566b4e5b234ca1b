#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <initializer_list>

#include "support/toolrun.h"

// The refusals of the study commands as a table: each row a command line, the exit status and
// a part of the message; none of them may leave the output file behind.
namespace dalcor::test {

struct UserMessage {
    const char* name;
    QStringList args;  // after the command and the arguments every row shares
    int status;
    const char* message;
};

inline void expect_refusals(const QStringList& common, std::initializer_list<UserMessage> rows,
                            const QString& output) {
    for (const UserMessage& row : rows) {
        const ToolRun run = run_cli(common + row.args);
        EXPECT_EQ(run.status, row.status) << row.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err_text().contains(row.message))
            << row.name << ": " << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(output)) << row.name;
    }
}

}  // namespace dalcor::test
