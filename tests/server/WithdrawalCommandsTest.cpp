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

TEST(WithdrawalCommandsTest, PayoutDetailsCannotDriveTheOperatorsTerminal) {
    TestServer server;
    const std::string token = server.Register();
    for (int i = 0; i < 4; ++i) server.PlayAndPass(token);
    auto fields = server.Fields(token);
    fields[GameFields::GCount] = 0;
    fields[GameFields::Account] = "DE89\x1b[2J";
    fields[GameFields::AccountName] = "Ada";
    fields[GameFields::Email] = "ada@example.com";
    EXPECT_EQ(server.Post(GamePaths::Withdraw, fields).status, 400);
    EXPECT_EQ(server.Login(token)["Usd"], 2400);

    // A record that holds them anyway (written by an older server) is listed with them escaped.
    ASSERT_TRUE(server.store
                    ->Run([](StoreTransaction& transaction) -> engine::Result<void> {
                        Withdrawal withdrawal;
                        withdrawal.AccountId = 1;
                        withdrawal.PayoutAccount = "DE89\x1b[2J";
                        withdrawal.Holder = "Ada\tLovelace\n";
                        withdrawal.Email = "ada@example.com";
                        withdrawal.Amount = 2000;
                        return transaction.InsertWithdrawal(withdrawal);
                    })
                    .Ok());
    const std::string listed = RunWithdrawals(server, {"list"}).output;
    EXPECT_NE(listed.find("\tDE89\\x1b[2J\tAda\\x09Lovelace\\x0a\tada@example.com\n"), std::string::npos)
        << listed;
    EXPECT_EQ(listed.find('\x1b'), std::string::npos);
}
