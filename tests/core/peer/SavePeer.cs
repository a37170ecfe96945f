// The save root's classes as the game's own runtime declares them, and a small tool that writes
// them with the runtime's binary formatter or reads a file and prints every member, so that the
// game's reader and writer can be checked against an independent implementation.
//   SavePeer write <file> <rich|sparse>   writes the scenario and prints it
//   SavePeer read <file>                  reads the file and prints it
//   SavePeer bench <file> <rich> <n>      writes the scenario n times (to the file, to memory) and reads
//                                         it from memory n times, prints microseconds per write and read
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public enum Language { ko, en, fr, es, zh_CN, zh_TW, ja, vi, id, pt_BR }
public enum SortType { grd, lvl, pwr, hp }
public enum PropColor { Red, Blu, Yel, RedBlu, BluYel, YelRed, none }

[Serializable] public class Writable {}

[Serializable] public class BigInt { public int num; public int sizeNum; }

[Serializable] public class DailyShopProduct {
  public int item01; public int item01State; public int item02; public int item02State;
  public int item03; public int item03State; public int grade;
}

[Serializable] public class DailyQuest {
  public int pointSum; public int rewardedCount; public int rewardType;
  public Dictionary<int, int> questCount; public Dictionary<int, bool> questPointClaimed;
}

[Serializable] public class RewardedAdLoadStats {
  public int sampleCount; public double sumSeconds; public float minSeconds; public float maxSeconds;
}

[Serializable] public class SaveDataObject : Writable {
  [Serializable] public class DailyReward { public int claimedCount; }

  public BigInt score;
  public int gold; public int gem; public int key01; public int key02; public int key03;
  public Dictionary<DateTime, DailyShopProduct> dailyShopProduct;
  public Dictionary<DateTime, DailyReward> dailyReward;
  public Dictionary<DateTime, DailyQuest> dailyQuest;
  public DateTime latestTime;
  public Language currentLanguage;
  public bool isLanguageSet;
  public Dictionary<int, int> skillUpgrade;
  public Dictionary<int, int> skillCollected;
  public Dictionary<int, bool> skillNew;
  public Dictionary<PropColor, int> selectedSkill;
  public Dictionary<int, int> charUpgrade;
  public Dictionary<int, int> charCollected;
  public Dictionary<int, bool> charNew;
  public int selectedChar; public int stageNow;
  public DateTime lastShopAdsTime; public DateTime lastAdsTime;
  public SortType sortType;
  public Dictionary<int, bool> finTutorial;
  public int totalGold; public int totalGem; public int totalKey01; public int totalKey02;
  public RewardedAdLoadStats rewardedAdLoadStats;
  public int[] availableNum;
}

public static class SavePeer {
  static DateTime Local(int y, int m, int d) { return new DateTime(y, m, d, 0, 0, 0, DateTimeKind.Local); }

  static SaveDataObject Rich() {
    var s = new SaveDataObject();
    s.score = new BigInt { num = 12345, sizeNum = 3 };
    s.gold = 1234; s.gem = -5; s.key01 = 7; s.key02 = 1; s.key03 = 2;
    s.dailyShopProduct = new Dictionary<DateTime, DailyShopProduct>();
    s.dailyReward = new Dictionary<DateTime, SaveDataObject.DailyReward>();
    s.dailyQuest = new Dictionary<DateTime, DailyQuest>();
    for (int i = 0; i < 3; i++) {
      DateTime day = Local(2026, 3, 24 + i);
      s.dailyShopProduct.Add(day, new DailyShopProduct { item01 = 12001 + i, item01State = i % 2, item02 = 11001 + i,
                                                         item02State = 1 - i % 2, item03 = i, item03State = i, grade = 0 });
      s.dailyReward.Add(day, new SaveDataObject.DailyReward { claimedCount = i + 1 });
      var q = new DailyQuest { pointSum = 10 * i, rewardedCount = i, rewardType = i % 3,
                               questCount = new Dictionary<int, int>(), questPointClaimed = new Dictionary<int, bool>() };
      for (int n = 14001; n <= 14007; n++) { q.questCount.Add(n, (n + i) % 4); q.questPointClaimed.Add(n, (n + i) % 2 == 0); }
      s.dailyQuest.Add(day, q);
    }
    s.latestTime = new DateTime(2026, 3, 26, 10, 0, 0, DateTimeKind.Utc);
    s.currentLanguage = Language.ja; s.isLanguageSet = true;
    s.skillUpgrade = new Dictionary<int, int> { { 11001, 1 }, { 11002, 3 }, { 11003, 1 }, { 11004, 0 } };
    s.skillCollected = new Dictionary<int, int> { { 11001, 5 }, { 11002, 0 }, { 11003, 2 }, { 11004, 9 } };
    s.skillNew = new Dictionary<int, bool> { { 11001, false }, { 11004, true } };
    s.selectedSkill = new Dictionary<PropColor, int> { { PropColor.Red, 11001 }, { PropColor.Blu, 11004 }, { PropColor.Yel, 11003 } };
    s.charUpgrade = new Dictionary<int, int> { { 12001, 2 }, { 12002, 0 } };
    s.charCollected = new Dictionary<int, int> { { 12001, 3 }, { 12002, 1 } };
    s.charNew = new Dictionary<int, bool> { { 12002, true } };
    s.selectedChar = 12001; s.stageNow = 17;
    s.lastShopAdsTime = new DateTime(2026, 3, 20, 8, 0, 0, DateTimeKind.Local);
    s.lastAdsTime = new DateTime(0);
    s.sortType = SortType.lvl;
    s.finTutorial = new Dictionary<int, bool>();
    s.totalGold = 5000; s.totalGem = 300; s.totalKey01 = 20; s.totalKey02 = 1;
    s.rewardedAdLoadStats = new RewardedAdLoadStats { sampleCount = 3, sumSeconds = 5.5, minSeconds = 0.5f, maxSeconds = 3.0f };
    s.availableNum = new int[] { 11001, 11002, 11003, 11004, 11005, 11006, 11007, 11008, 11014 };
    return s;
  }

  static SaveDataObject Sparse() {
    var s = new SaveDataObject();
    s.dailyShopProduct = new Dictionary<DateTime, DailyShopProduct>();
    s.dailyReward = new Dictionary<DateTime, SaveDataObject.DailyReward> { { Local(2026, 3, 25), new SaveDataObject.DailyReward() } };
    s.dailyQuest = new Dictionary<DateTime, DailyQuest> {
      { Local(2026, 3, 25), new DailyQuest { rewardType = 1, questCount = new Dictionary<int, int> { { 14001, 2 } } } } };
    s.latestTime = new DateTime(2026, 3, 25, 23, 59, 59, DateTimeKind.Utc);
    s.skillUpgrade = new Dictionary<int, int>(); s.skillCollected = new Dictionary<int, int>(); s.skillNew = new Dictionary<int, bool>();
    s.selectedSkill = new Dictionary<PropColor, int>();
    s.charUpgrade = new Dictionary<int, int>(); s.charCollected = new Dictionary<int, int>(); s.charNew = new Dictionary<int, bool>();
    s.finTutorial = new Dictionary<int, bool> { { 1, true }, { 2, false } };
    s.availableNum = new int[0];
    return s;
  }

  static string D(DateTime t) { return t.Ticks.ToString(CultureInfo.InvariantCulture) + ":" + (int)t.Kind; }

  static void Map<K, V>(StringBuilder b, string name, Dictionary<K, V> m, Func<K, string> key, Func<V, string> value) {
    b.Append(name).Append(':');
    if (m == null) { b.Append(" null\n"); return; }
    b.Append(' ').Append(m.Count);
    foreach (var kv in m) b.Append(' ').Append(key(kv.Key)).Append('=').Append(value(kv.Value));
    b.Append('\n');
  }

  static string I(int v) { return v.ToString(CultureInfo.InvariantCulture); }
  static string B(bool v) { return v ? "1" : "0"; }

  public static string Dump(SaveDataObject s) {
    var b = new StringBuilder();
    b.Append("score: ").Append(s.score == null ? "null" : I(s.score.num) + " " + I(s.score.sizeNum)).Append('\n');
    b.Append("balances: ").Append(I(s.gold)).Append(' ').Append(I(s.gem)).Append(' ').Append(I(s.key01)).Append(' ')
     .Append(I(s.key02)).Append(' ').Append(I(s.key03)).Append('\n');
    Map(b, "dailyShopProduct", s.dailyShopProduct, D, p => p == null ? "null" : I(p.item01) + "," + I(p.item01State) + "," +
        I(p.item02) + "," + I(p.item02State) + "," + I(p.item03) + "," + I(p.item03State) + "," + I(p.grade));
    Map(b, "dailyReward", s.dailyReward, D, r => r == null ? "null" : I(r.claimedCount));
    Map(b, "dailyQuest", s.dailyQuest, D, q => q == null ? "null" : I(q.pointSum) + "," + I(q.rewardedCount) + "," + I(q.rewardType));
    if (s.dailyQuest != null) {
      foreach (var kv in s.dailyQuest) {
        if (kv.Value == null) continue;
        Map(b, "  questCount " + D(kv.Key), kv.Value.questCount, I, I);
        Map(b, "  questPointClaimed " + D(kv.Key), kv.Value.questPointClaimed, I, B);
      }
    }
    b.Append("latestTime: ").Append(D(s.latestTime)).Append('\n');
    b.Append("language: ").Append(I((int)s.currentLanguage)).Append(' ').Append(B(s.isLanguageSet)).Append('\n');
    Map(b, "skillUpgrade", s.skillUpgrade, I, I);
    Map(b, "skillCollected", s.skillCollected, I, I);
    Map(b, "skillNew", s.skillNew, I, B);
    Map(b, "selectedSkill", s.selectedSkill, c => I((int)c), I);
    Map(b, "charUpgrade", s.charUpgrade, I, I);
    Map(b, "charCollected", s.charCollected, I, I);
    Map(b, "charNew", s.charNew, I, B);
    b.Append("selected: ").Append(I(s.selectedChar)).Append(' ').Append(I(s.stageNow)).Append('\n');
    b.Append("adsTimes: ").Append(D(s.lastShopAdsTime)).Append(' ').Append(D(s.lastAdsTime)).Append('\n');
    b.Append("sortType: ").Append(I((int)s.sortType)).Append('\n');
    Map(b, "finTutorial", s.finTutorial, I, B);
    b.Append("totals: ").Append(I(s.totalGold)).Append(' ').Append(I(s.totalGem)).Append(' ').Append(I(s.totalKey01)).Append(' ')
     .Append(I(s.totalKey02)).Append('\n');
    var st = s.rewardedAdLoadStats;
    b.Append("rewardedAdLoadStats: ").Append(st == null ? "null" :
        I(st.sampleCount) + " " + BitConverter.DoubleToInt64Bits(st.sumSeconds).ToString(CultureInfo.InvariantCulture) + " " +
        I(BitConverter.ToInt32(BitConverter.GetBytes(st.minSeconds), 0)) + " " +
        I(BitConverter.ToInt32(BitConverter.GetBytes(st.maxSeconds), 0))).Append('\n');
    b.Append("availableNum:");
    if (s.availableNum == null) b.Append(" null"); else { b.Append(' ').Append(s.availableNum.Length); foreach (int n in s.availableNum) b.Append(' ').Append(I(n)); }
    b.Append('\n');
    return b.ToString();
  }

  public static int Main(string[] args) {
    try {
      var f = new BinaryFormatter();
      if (args.Length == 3 && args[0] == "write") {
        SaveDataObject s = args[2] == "rich" ? Rich() : Sparse();
        using (var stream = File.Create(args[1])) f.Serialize(stream, s);
        Console.Out.Write(Dump(s));
        return 0;
      }
      if (args.Length == 2 && args[0] == "read") {
        object o;
        using (var stream = File.OpenRead(args[1])) o = f.Deserialize(stream);
        Console.Out.Write(Dump((SaveDataObject)o));
        return 0;
      }
      if (args.Length == 4 && args[0] == "bench") {
        SaveDataObject s = Rich();
        int n = int.Parse(args[3], CultureInfo.InvariantCulture);
        for (int i = 0; i < 50; i++) { var w = new MemoryStream(); f.Serialize(w, s); }  // warm the runtime up
        var watch = System.Diagnostics.Stopwatch.StartNew();
        for (int i = 0; i < n; i++) { using (var stream = File.Create(args[1])) f.Serialize(stream, s); }
        watch.Stop();
        var memory = new MemoryStream();
        var inMemory = System.Diagnostics.Stopwatch.StartNew();
        for (int i = 0; i < n; i++) { memory.SetLength(0); f.Serialize(memory, s); }
        inMemory.Stop();
        Console.Out.WriteLine("file_write_us " + (watch.Elapsed.TotalMilliseconds * 1000.0 / n).ToString("F2", CultureInfo.InvariantCulture));
        Console.Out.WriteLine("memory_write_us " + (inMemory.Elapsed.TotalMilliseconds * 1000.0 / n).ToString("F2", CultureInfo.InvariantCulture));
        byte[] written = memory.ToArray();
        for (int i = 0; i < 50; i++) f.Deserialize(new MemoryStream(written));
        var reading = System.Diagnostics.Stopwatch.StartNew();
        for (int i = 0; i < n; i++) f.Deserialize(new MemoryStream(written));
        reading.Stop();
        Console.Out.WriteLine("memory_read_us " + (reading.Elapsed.TotalMilliseconds * 1000.0 / n).ToString("F2", CultureInfo.InvariantCulture));
        return 0;
      }
      Console.Error.WriteLine("usage: SavePeer write <file> <rich|sparse> | read <file> | bench <file> rich <n>");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine("peer failed: " + e);
      return 1;
    }
  }
}
