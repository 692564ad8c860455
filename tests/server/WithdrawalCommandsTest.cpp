#include <gtest/gtest.h>

#include "tests/server/ServerProgram.h"
#include "tests/server/TestServer.h"

namespace {

ServerProgram::Finished RunWithdrawals(const TestServer& server, std::vector<std::string> command) {
    std::vector<std::string> arguments = {"--database", "sqlite:" + server.DatabaseFile().string(),
                                          "withdrawals"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    ServerProgram program(arguments, server.folder.Path() / "commands.log");
    return program.Wait();
}

}  // namespace

TEST(WithdrawalCommandsTest, TheOperatorListsRejectsAndMarksWithdrawalsPaidWhileTheServerRuns) {
    TestServer server;
    const std::string token = server.Register();
    for (int i = 0; i < 4; ++i) server.PlayAndPass(token);
    ASSERT_EQ(server.Withdraw(token, 0).status, 200);
    ASSERT_EQ(server.Withdraw(token, 1).status, 409);

    ServerProgram::Finished listed = RunWithdrawals(server, {"list"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(
        listed.output.find("1\t1\t2000\tpending\t2027-01-15T08:00:20Z\t\tDE89370400440532013000\tAda Player\t"
                           "ada@example.com"),
        std::string::npos)
        << listed.output;

    ServerProgram::Finished rejected = RunWithdrawals(server, {"reject", "1"});
    EXPECT_EQ(rejected.exitCode, 0) << rejected.output;
    EXPECT_EQ(server.Login(token)["Usd"], 2400);
    EXPECT_EQ(RunWithdrawals(server, {"reject", "1"}).exitCode, 1);
    EXPECT_EQ(RunWithdrawals(server, {"mark-paid", "1"}).exitCode, 1);
    EXPECT_EQ(server.Login(token)["Usd"], 2400);

    ASSERT_EQ(server.Withdraw(token, 1).status, 200);
    EXPECT_EQ(RunWithdrawals(server, {"mark-paid", "2"}).exitCode, 0);
    EXPECT_EQ(RunWithdrawals(server, {"mark-paid", "3"}).exitCode, 1);
    EXPECT_NE(RunWithdrawals(server, {"list"}).output.find("2\t1\t2000\tpaid"), std::string::npos);
    EXPECT_EQ(server.Login(token)["Usd"], 400);
}
