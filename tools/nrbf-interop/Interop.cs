// The save records as the .NET game declares them, and a small driver that
// lets our tests and benchmarks use Mono's BinaryFormatter on them:
//   read <gdt|pldt|petdt|setdt|carddt> FILE   deserialise FILE, print its values
//   write DIR                                  write sample files and their values
//   bench ITERATIONS                           time in-memory serialise/deserialise
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class GameData {
    public List<Level> levels;
    public List<BonusLevel> bonusLevels;

    [Serializable]
    public class Level {
        public int level;
        public int stars;
        public int numPlayed;
        public int numFailed;
        public int numPassed;
        public float totalTimePlayed;
        public Collectables collectables;
    }

    [Serializable]
    public class Collectables {
        public bool chest;
        public bool hiddenBlock;
        public bool shield;
        public bool balloon;
        public bool petXP;
    }

    [Serializable]
    public class BonusLevel {
        public int level;
    }
}

[Serializable]
public class PlayerData {
    public int coins;
    public int numPowerUpBaloon;
    public int numPowerUpHiddenBlock;
    public int numPowerUpShield;
    public int bubbleSpeedLevel;
    public int bubbleDistanceLevel;
    public int bubblePowerLevel;
    public int shiledTimeLevel;
    public int badMushroomTimeLevel;
    public int freezeTimeLevel;
}

[Serializable]
public class PetsData {
    public int selectedPetId;
    public DateTime timeDateLastFree;
    public int totalUnusedXP;
    public int totalFullMeals;
    public List<PetData> pet;

    [Serializable]
    public class PetData {
        public int petID;
        public bool hatched;
        public int currentLevel;
        public int currentLevelXP;
        public int lastMealsDuratioMin;
        public DateTime lastMealDateTime;
    }
}

[Serializable]
public class SetsData {
    public List<SetData> sets;

    [Serializable]
    public class SetData {
        public int setID;
        public int totalColectedCards;
        public bool isRewardedForComplete;
    }
}

[Serializable]
public class CardsData {
    public List<CardData> cards;

    [Serializable]
    public class CardData {
        public int cardID;
        public int numCards;
        public DateTime cardOpenDate;
    }
}

// Files written by our game name its library; map that onto this assembly.
class GameLibraryBinder : SerializationBinder {
    const string Game = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    public override Type BindToType(string assemblyName, string typeName) {
        string mine = typeof(GameData).Assembly.FullName;
        typeName = typeName.Replace(Game, mine);
        if (assemblyName == Game) assemblyName = mine;
        return Type.GetType(typeName + ", " + assemblyName, true);
    }
}

static class Dump {
    static string F(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString(CultureInfo.InvariantCulture); }
    static string D(DateTime d) { return d.Ticks.ToString(CultureInfo.InvariantCulture) + "/" + (int)d.Kind; }
    static string B(bool b) { return b ? "1" : "0"; }
    static string I(int i) { return i.ToString(CultureInfo.InvariantCulture); }
    static int Count<T>(List<T> l) { return l == null ? 0 : l.Count; }

    public static string Of(object o) {
        var s = new StringBuilder();
        Action<string, string> L = (k, v) => s.Append(k).Append('=').Append(v).Append('\n');
        if (o is GameData) {
            var g = (GameData)o;
            L("levels.count", I(Count(g.levels)));
            for (int i = 0; i < Count(g.levels); i++) {
                var l = g.levels[i];
                string p = "levels[" + i + "].";
                L(p + "level", I(l.level)); L(p + "stars", I(l.stars)); L(p + "numPlayed", I(l.numPlayed));
                L(p + "numFailed", I(l.numFailed)); L(p + "numPassed", I(l.numPassed));
                L(p + "totalTimePlayed", F(l.totalTimePlayed));
                var c = l.collectables ?? new GameData.Collectables();
                L(p + "collectables", B(c.chest) + B(c.hiddenBlock) + B(c.shield) + B(c.balloon) + B(c.petXP));
            }
            L("bonusLevels.count", I(Count(g.bonusLevels)));
            for (int i = 0; i < Count(g.bonusLevels); i++) L("bonusLevels[" + i + "].level", I(g.bonusLevels[i].level));
        } else if (o is PlayerData) {
            var p = (PlayerData)o;
            L("coins", I(p.coins)); L("numPowerUpBaloon", I(p.numPowerUpBaloon));
            L("numPowerUpHiddenBlock", I(p.numPowerUpHiddenBlock)); L("numPowerUpShield", I(p.numPowerUpShield));
            L("bubbleSpeedLevel", I(p.bubbleSpeedLevel)); L("bubbleDistanceLevel", I(p.bubbleDistanceLevel));
            L("bubblePowerLevel", I(p.bubblePowerLevel)); L("shiledTimeLevel", I(p.shiledTimeLevel));
            L("badMushroomTimeLevel", I(p.badMushroomTimeLevel)); L("freezeTimeLevel", I(p.freezeTimeLevel));
        } else if (o is PetsData) {
            var p = (PetsData)o;
            L("selectedPetId", I(p.selectedPetId)); L("timeDateLastFree", D(p.timeDateLastFree));
            L("totalUnusedXP", I(p.totalUnusedXP)); L("totalFullMeals", I(p.totalFullMeals));
            L("pet.count", I(Count(p.pet)));
            for (int i = 0; i < Count(p.pet); i++) {
                var e = p.pet[i];
                string k = "pet[" + i + "].";
                L(k + "petID", I(e.petID)); L(k + "hatched", B(e.hatched)); L(k + "currentLevel", I(e.currentLevel));
                L(k + "currentLevelXP", I(e.currentLevelXP)); L(k + "lastMealsDuratioMin", I(e.lastMealsDuratioMin));
                L(k + "lastMealDateTime", D(e.lastMealDateTime));
            }
        } else if (o is SetsData) {
            var d = (SetsData)o;
            L("sets.count", I(Count(d.sets)));
            for (int i = 0; i < Count(d.sets); i++)
                L("sets[" + i + "]", I(d.sets[i].setID) + "," + I(d.sets[i].totalColectedCards) + "," + B(d.sets[i].isRewardedForComplete));
        } else if (o is CardsData) {
            var d = (CardsData)o;
            L("cards.count", I(Count(d.cards)));
            for (int i = 0; i < Count(d.cards); i++)
                L("cards[" + i + "]", I(d.cards[i].cardID) + "," + I(d.cards[i].numCards) + "," + D(d.cards[i].cardOpenDate));
        } else {
            throw new InvalidDataException("unexpected root " + o.GetType());
        }
        return s.ToString();
    }
}

static class Samples {
    // Lists as a long-running game leaves them: spare room, changes counted.
    static List<T> Spare<T>(int capacity, params T[] items) {
        var l = new List<T>(capacity);
        foreach (var i in items) l.Add(i);
        if (items.Length > 0) { l.RemoveAt(l.Count - 1); l.Add(items[items.Length - 1]); }
        return l;
    }

    static GameData.Level Level(int n, int stars, float time, bool chest) {
        return new GameData.Level { level = n, stars = stars, numPlayed = n + 2, numFailed = 2, numPassed = n,
            totalTimePlayed = time, collectables = new GameData.Collectables { chest = chest, shield = !chest, petXP = true } };
    }

    public static Dictionary<string, object> All() {
        var local = new DateTime(2024, 7, 14, 21, 5, 9, DateTimeKind.Local);
        var utc = new DateTime(2023, 12, 7, 10, 0, 0, DateTimeKind.Utc);
        var unspecified = new DateTime(2020, 2, 29, 23, 59, 59, DateTimeKind.Unspecified).AddTicks(1234567);
        var files = new Dictionary<string, object>();
        files["gdt"] = new GameData {
            levels = Spare(16, Level(1, 3, 61.25f, true), Level(2, 1, 0.1f, false), Level(3, 0, 1e9f, false)),
            bonusLevels = Spare(8, new GameData.BonusLevel { level = 1 }, new GameData.BonusLevel { level = 1 }) };
        files["gdt-null-list"] = new GameData { levels = new List<GameData.Level> { Level(1, 2, 3f, true) }, bonusLevels = null };
        files["pldt"] = new PlayerData { coins = 123456, numPowerUpBaloon = 1, numPowerUpHiddenBlock = 2, numPowerUpShield = 3,
            bubbleSpeedLevel = 4, bubbleDistanceLevel = 5, bubblePowerLevel = 6, shiledTimeLevel = 7,
            badMushroomTimeLevel = 8, freezeTimeLevel = -9 };
        var pets = new List<PetsData.PetData>(32);
        for (int i = 0; i < 4; i++)
            pets.Add(new PetsData.PetData { petID = i, hatched = i % 2 == 1, currentLevel = i + 1, currentLevelXP = 10 * i,
                lastMealsDuratioMin = 30 * i, lastMealDateTime = i == 0 ? local : i == 1 ? utc : i == 2 ? unspecified : DateTime.MinValue });
        pets.RemoveAt(3); pets.Add(new PetsData.PetData { petID = 3, currentLevel = 1, lastMealDateTime = DateTime.MaxValue });
        files["petdt"] = new PetsData { selectedPetId = 1, timeDateLastFree = local, totalUnusedXP = 77, totalFullMeals = 2, pet = pets };
        files["setdt"] = new SetsData { sets = Spare(4, new SetsData.SetData { setID = 4, totalColectedCards = 8, isRewardedForComplete = true },
            new SetsData.SetData { setID = 1, totalColectedCards = 3 }) };
        files["carddt"] = new CardsData { cards = Spare(64, new CardsData.CardData { cardID = 12, numCards = 3, cardOpenDate = local },
            new CardsData.CardData { cardID = 40, numCards = 1, cardOpenDate = utc },
            new CardsData.CardData { cardID = 7, numCards = 2, cardOpenDate = unspecified }) };
        return files;
    }

    // The benchmark's graphs: each record, and a GameData of a long game.
    public static Dictionary<string, object> Bench() {
        var files = All();
        files.Remove("gdt-null-list");
        var big = new GameData { levels = new List<GameData.Level>(), bonusLevels = new List<GameData.BonusLevel>() };
        for (int i = 1; i <= 40; i++) big.levels.Add(Level(i, i % 3 + 1, 10f * i, i % 2 == 0));
        for (int i = 1; i <= 20; i++) big.bonusLevels.Add(new GameData.BonusLevel { level = i });
        files["gdt-large"] = big;
        return files;
    }
}

static class Program {
    static int Main(string[] args) {
        try {
            if (args.Length == 3 && args[0] == "read") {
                var f = new BinaryFormatter { Binder = new GameLibraryBinder() };
                object o;
                using (var s = File.OpenRead(args[2])) o = f.Deserialize(s);
                Type want = args[1] == "gdt" ? typeof(GameData) : args[1] == "pldt" ? typeof(PlayerData)
                          : args[1] == "petdt" ? typeof(PetsData) : args[1] == "setdt" ? typeof(SetsData) : typeof(CardsData);
                if (o.GetType() != want) throw new InvalidDataException("expected " + want + ", found " + o.GetType());
                Console.Out.Write(Dump.Of(o));
                return 0;
            }
            if (args.Length == 2 && args[0] == "write") {
                foreach (var kv in Samples.All()) {
                    var f = new BinaryFormatter();
                    using (var s = File.Create(Path.Combine(args[1], kv.Key))) f.Serialize(s, kv.Value);
                    File.WriteAllText(Path.Combine(args[1], kv.Key + ".expected"), Dump.Of(kv.Value));
                }
                return 0;
            }
            if (args.Length == 2 && args[0] == "bench") return RunBench(int.Parse(args[1], CultureInfo.InvariantCulture));
        } catch (Exception e) {
            Console.Error.WriteLine(e);
            return 1;
        }
        Console.Error.WriteLine("usage: read KIND FILE | write DIR | bench ITERATIONS");
        return 2;
    }

    // Prints "<graph> <serialize ns> <deserialize ns> <bytes>" per graph: the
    // best of five rounds, as the machine's other load only ever adds time.
    static int RunBench(int iterations) {
        var f = new BinaryFormatter();
        int perRound = Math.Max(1, iterations / 5);
        foreach (var kv in Samples.Bench()) {
            var ms = new MemoryStream();
            for (int i = 0; i < 200; i++) { ms.SetLength(0); f.Serialize(ms, kv.Value); ms.Position = 0; f.Deserialize(ms); }
            double ser = double.MaxValue, de = double.MaxValue;
            byte[] bytes = null;
            for (int round = 0; round < 5; round++) {
                var sw = Stopwatch.StartNew();
                for (int i = 0; i < perRound; i++) { ms.SetLength(0); f.Serialize(ms, kv.Value); }
                ser = Math.Min(ser, sw.Elapsed.TotalMilliseconds * 1e6 / perRound);
                bytes = ms.ToArray();
                sw.Restart();
                for (int i = 0; i < perRound; i++) f.Deserialize(new MemoryStream(bytes));
                de = Math.Min(de, sw.Elapsed.TotalMilliseconds * 1e6 / perRound);
            }
            Console.Out.WriteLine(string.Format(CultureInfo.InvariantCulture, "{0} {1:F0} {2:F0} {3}", kv.Key, ser, de, bytes.Length));
        }
        return 0;
    }
}
