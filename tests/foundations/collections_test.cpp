/*
 * Pins down the order, key matching and identity rules of the dictionaries and collections. The
 * identity dictionary and the collections are filled with pointers to items on the stack, and the
 * results are compared by address, so two items of equal rank still count as different. The
 * helpers keysOf and itemsOf turn a container into a vector in iteration order, which lets one
 * comparison check both content and order.
 */
#include "foundations/collections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace volmi {
namespace {

struct Item {
    int rank;
};

// Reads the stored keys, so a key that was cut on storing shows up in its cut form.
std::vector<std::string> keysOf(const TIdentityDictionary<Item>& dictionary) {
    std::vector<std::string> keys;
    for (const auto& assoc : dictionary)
        keys.push_back(assoc.key.str());
    return keys;
}

std::vector<const Item*> itemsOf(const TNewCollection<Item>& collection) {
    return {collection.begin(), collection.end()};
}

TEST(IdentityDictionary, EmptyAnswersNullAndRemovingAnAbsentKeyChangesNothing) {
    TIdentityDictionary<Item> dictionary;
    EXPECT_EQ(dictionary.atKey("walk"), nullptr);

    // The item is declared after the dictionary and so is destroyed before it; the dictionary must
    // neither delete its values nor touch them when it goes.
    Item walk{1};
    dictionary.atKeyPut("walk", &walk);
    dictionary.removeKey("run");
    EXPECT_EQ(keysOf(dictionary), std::vector<std::string>{"walk"});
    EXPECT_EQ(dictionary.atKey("walk"), &walk);
    EXPECT_EQ(dictionary.atKey("run"), nullptr);
}

// The second put on "walk" keeps index 0 and swaps only the value, so "run" does not move.
TEST(IdentityDictionary, PutOnAnExistingKeyReplacesTheValueInPlace) {
    TIdentityDictionary<Item> dictionary;
    Item p{1}, r{2}, q{3};
    dictionary.atKeyPut("walk", &p);
    dictionary.atKeyPut("run", &r);
    dictionary.atKeyPut("walk", &q);

    EXPECT_EQ(keysOf(dictionary), (std::vector<std::string>{"walk", "run"}));
    EXPECT_EQ(dictionary.At(0).value, &q);
    EXPECT_EQ(dictionary.atKey("run"), &r);
}

// Removing frees the old position for good: "a" was first, and after the second put it follows
// "b".
TEST(IdentityDictionary, RemovedKeyPutAgainGoesToTheEnd) {
    TIdentityDictionary<Item> dictionary;
    Item a{1}, b{2};
    dictionary.atKeyPut("a", &a);
    dictionary.atKeyPut("b", &b);
    dictionary.removeKey("a");
    EXPECT_EQ(dictionary.atKey("a"), nullptr);
    dictionary.atKeyPut("a", &a);

    EXPECT_EQ(keysOf(dictionary), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(dictionary.atKey("a"), &a);
}

// The stored key has 40 characters and is cut to 30. Lookup cuts its argument the same way, so a
// different tail still matches, but a key of 29 characters is a different key.
TEST(IdentityDictionary, LongKeyIsStoredAndMatchedOnItsFirst30Characters) {
    const std::string first30 = "abcdefghijklmnopqrstuvwxyz0123";
    TIdentityDictionary<Item> dictionary;
    Item item{1};
    dictionary.atKeyPut(first30 + "456789ABCD", &item);

    EXPECT_EQ(dictionary.At(0).key.str(), first30);
    EXPECT_EQ(dictionary.atKey(first30), &item);
    EXPECT_EQ(dictionary.atKey(first30 + "other text"), &item);
    EXPECT_EQ(dictionary.atKey(first30.substr(0, 29)), nullptr);
}

TEST(IdentityDictionary, KeysDifferingInCaseAreDifferentKeys) {
    TIdentityDictionary<Item> dictionary;
    Item upper{1}, lower{2};
    dictionary.atKeyPut("Walk", &upper);
    dictionary.atKeyPut("walk", &lower);

    EXPECT_EQ(keysOf(dictionary), (std::vector<std::string>{"Walk", "walk"}));
    EXPECT_EQ(dictionary.atKey("Walk"), &upper);
    EXPECT_EQ(dictionary.atKey("walk"), &lower);
    EXPECT_EQ(dictionary.atKey("WALK"), nullptr);
}

// The answer for a missing key is -1, so a stored -1 could not be told from no entry by atKey
// alone.
TEST(StringDictionary, MissingKeyAnswersMinusOneAndPutReplacesInPlace) {
    TStringDictionary dictionary;
    EXPECT_EQ(dictionary.atKey("voracity"), -1.0);

    dictionary.atKeyPut("voracity", 0.5);
    dictionary.atKeyPut("maturingTime", 250);
    dictionary.atKeyPut("voracity", 0.7);
    EXPECT_EQ(dictionary.Count(), 2);
    EXPECT_EQ(dictionary.At(0).key, "voracity");
    EXPECT_EQ(dictionary.atKey("voracity"), 0.7);
    EXPECT_EQ(dictionary.atKey("Voracity"), -1.0);
}

// Both puts cut the key to the same 255 characters, so the second replaces the first and the count
// stays 1.
TEST(StringDictionary, KeyLongerThan255CharactersIsCutForStoringAndFinding) {
    const std::string first255(255, 'k');
    const std::string longKey = first255 + "tail";
    TStringDictionary dictionary;
    dictionary.atKeyPut(longKey, 1.0);
    dictionary.atKeyPut(longKey, 2.0);

    EXPECT_EQ(dictionary.Count(), 1);
    EXPECT_EQ(dictionary.At(0).key, first255);
    EXPECT_EQ(dictionary.atKey(longKey), 2.0);
    EXPECT_EQ(dictionary.atKey(first255), 2.0);
}

// Strictly greater, so items of equal rank count as equivalent and neither has to go before the
// other.
bool greaterRank(const Item* a, const Item* b) {
    return a->rank > b->rank;
}

// Inserting 5, 3, 5, 7 gives 7, 5, 5, 3, where the 5 inserted first stays ahead of the second.
TEST(SortedCollection, GreaterThanOrderKeepsEqualItemsInInsertionOrder) {
    Item five{5}, three{3}, secondFive{5}, seven{7};
    TNewSortedCollection<Item> sorted(4, greaterRank);
    for (Item* item : {&five, &three, &secondFive, &seven})
        sorted.Insert(item);

    EXPECT_EQ(itemsOf(sorted), (std::vector<const Item*>{&seven, &five, &secondFive, &three}));
}

TEST(SortedCollection, AddAllSortsTheIncomingItems) {
    Item three{3}, seven{7}, five{5};
    TNewCollection<Item> plain;
    for (Item* item : {&three, &seven, &five})
        plain.Insert(item);
    // The sorted collection takes the items over in its own order; the plain one must keep 3, 7,
    // 5.
    TNewSortedCollection<Item> sorted(3, greaterRank);
    sorted.AddAll(plain);

    EXPECT_EQ(itemsOf(plain), (std::vector<const Item*>{&three, &seven, &five}));
    EXPECT_EQ(itemsOf(sorted), (std::vector<const Item*>{&seven, &five, &three}));
}

// The item absent has the same rank as a, yet IndexOf answers -1 because it compares pointers.
// Deleting a from a, b, a takes out the first one only, which leaves the other at index 1.
TEST(Collection, DeleteAndIndexOfWorkOnTheFirstOccurrenceOfThatPointer) {
    Item a{1}, b{2}, absent{1};
    TNewCollection<Item> collection;
    for (Item* item : {&a, &b, &a})
        collection.Insert(item);

    EXPECT_EQ(collection.IndexOf(&absent), -1);
    EXPECT_EQ(collection.FirstThat([](const Item* i) { return i->rank == 2; }), &b);
    EXPECT_EQ(collection.FirstThat([](const Item* i) { return i->rank == 9; }), nullptr);
    collection.Delete(&a);
    EXPECT_EQ(itemsOf(collection), (std::vector<const Item*>{&b, &a}));
    EXPECT_EQ(collection.IndexOf(&a), 1);
}

} // namespace
} // namespace volmi
