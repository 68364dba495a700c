#!/usr/bin/env python3
"""Generate customers, accounts and their history for the demo bank as SQL.

The defaults write the demo data set (database/demo/02_demo_transaksi.sql);
larger --customers values give benchmark volumes.  The output depends only on
the options: the same options and seed give the same bytes.

The script simulates the core-banking system from its go-live with migrated
balances (--migration) to the last closed day (--end): customers, savings with
their transactions, time deposits, loans with instalments, top-ups,
repayments, write-offs and collectibility changes, placements with other
banks, the stock of blank passbooks and deposit certificates, the end-of-day
ledger balances per office and account, and the loan book at every weekly and
monthly closing.  Within the focus period (--focus-start .. --focus-end, the
demo report week) it makes sure that every weekly report has rows.

The output first empties the tables it fills (see GENERATED_TABLES), so it can
be loaded over the demo data.  The master data of demo/01_demo_data.sql
(offices, products, chart of accounts, transaction codes, holidays) must be
loaded first; the constants below mirror it.

Usage:
    python3 database/generate_bulk.py > database/demo/02_demo_transaksi.sql
    python3 database/generate_bulk.py --customers 100000 --seed 7 -o /tmp/bulk.sql
"""

import argparse
import datetime as dt
import math
import random
import sys

DAY = dt.timedelta(days=1)

GENERATED_TABLES = [
    "nasabah",
    "tabungan",
    "tabungan_transaksi",
    "deposito",
    "deposito_transaksi",
    "kredit",
    "kredit_transaksi",
    "kredit_plafond_hist",
    "kredit_kolek_hist",
    "kredit_agunan",
    "zotra_f0600_kredit",
    "kredit_nominatif",
    "penempatan_bank",
    "penempatan_bank_transaksi",
    "saldo_perkiraan_harian",
    "stok_buku_mutasi",
]

# --- master data mirrored from demo/01_demo_data.sql -----------------------

OFFICES = ["001", "002", "003", "004"]
HEAD_OFFICE = "001"
OFFICE_WEIGHTS = [40, 20, 20, 20]
OFFICE_KECAMATAN = {
    "001": ["Klaten Tengah", "Klaten Utara", "Klaten Selatan", "Kalikotes", "Kebonarum", "Ngawen", "Karanganom",
            "Jatinom", "Tulung", "Kemalang"],
    "002": ["Delanggu", "Juwiring", "Wonosari", "Polanharjo", "Ceper", "Karangdowo"],
    "003": ["Prambanan", "Jogonalan", "Manisrenggo", "Karangnongko", "Gantiwarno"],
    "004": ["Wedi", "Bayat", "Cawas", "Trucuk", "Pedan"],
}
KODE_POS = {"001": "57411", "002": "57471", "003": "57454", "004": "57461"}

HOLIDAYS = {
    "2026-01-01", "2026-01-16", "2026-02-17", "2026-03-19", "2026-03-20", "2026-03-21", "2026-04-03",
    "2026-05-01", "2026-05-14", "2026-05-27", "2026-05-31", "2026-06-01", "2026-06-16", "2026-08-17",
    "2026-08-25", "2026-12-24", "2026-12-25", "2027-01-01", "2027-01-05", "2027-02-06", "2027-03-09",
    "2027-03-10", "2027-03-11", "2027-03-26", "2027-05-01", "2027-05-06", "2027-05-17", "2027-05-20",
    "2027-06-01", "2027-06-06", "2027-08-15", "2027-08-17", "2027-12-25",
}

# Ledger accounts
KAS = "10101"
GIRO_AKTIVA = "10201"
TAB_AKTIVA = "10202"
DEP_AKTIVA = "10203"
KRD_BANK = "10301"
KRD_NON_BANK = "10302"
ASET_TETAP = "10501"
RAK_AKTIVA = "19901"
KWJ_PAJAK = "20101"
KWJ_LAIN = "20102"
TABUNGAN = "20201"
DEPOSITO = "20202"
TAB_BU = "20301"
TAB_BPR = "20302"
DEP_BANK = "20303"
PINJ_BI = "20401"
PINJ_BANK = "20402"
PINJ_NON_BANK = "20403"
PINJ_SUB = "20404"
RAK_PASIVA = "29901"
MODAL = "30101"
CADANGAN = "30201"
LABA_DITAHAN = "30301"
LABA_BERJALAN = "30302"
DEBIT_NORMAL = {KAS, GIRO_AKTIVA, TAB_AKTIVA, DEP_AKTIVA, KRD_BANK, KRD_NON_BANK, ASET_TETAP, RAK_AKTIVA}
ASSET_ACCOUNTS = sorted(DEBIT_NORMAL)
LIABILITY_ACCOUNTS = [KWJ_PAJAK, KWJ_LAIN, TABUNGAN, DEPOSITO, TAB_BU, TAB_BPR, DEP_BANK, PINJ_BI, PINJ_BANK,
                      PINJ_NON_BANK, PINJ_SUB, RAK_PASIVA]
EQUITY_ACCOUNTS = [MODAL, CADANGAN, LABA_DITAHAN, LABA_BERJALAN]

# Products: code -> (account number infix, ...)
KREDIT_PRODUK = {
    # code: (infix, kelompok, jenis, cara_hitung, rate, ledger, plafond range, tenors)
    "KMK01": ("31", "MK01", "10", "01", 24.0, KRD_NON_BANK, (10e6, 300e6), (12, 24, 36)),
    "KMK02": ("32", "MK02", "10", "01", 27.0, KRD_NON_BANK, (3e6, 25e6), (6, 12, 18)),
    "KIN01": ("33", "IN01", "20", "02", 18.0, KRD_NON_BANK, (50e6, 600e6), (24, 36, 48, 60)),
    "KKB01": ("34", "KS01", "32", "01", 21.0, KRD_NON_BANK, (15e6, 200e6), (24, 36, 48)),
    "KPR01": ("35", "KS02", "31", "03", 13.5, KRD_NON_BANK, (100e6, 500e6), (60, 84, 120)),
    "KMG01": ("36", "KS03", "33", "01", 16.5, KRD_NON_BANK, (10e6, 100e6), (12, 24, 36, 48)),
    "KAB01": ("39", "AB01", "40", "02", 10.0, KRD_BANK, (750e6, 750e6), (36,)),
}
KREDIT_MIX = [("KMK01", 30), ("KMK02", 25), ("KIN01", 10), ("KKB01", 12), ("KPR01", 5), ("KMG01", 18)]
TABUNGAN_PRODUK = {
    # code: (infix, rate, monthly fee, ledger)
    "TAB01": ("11", 2.5, 5000, TABUNGAN),
    "TAB02": ("12", 1.0, 0, TABUNGAN),
    "TAB03": ("13", 1.5, 0, TABUNGAN),
    "TAB08": ("18", 3.5, 0, TAB_BU),
    "TAB09": ("19", 3.5, 0, TAB_BPR),
}
DEPOSITO_PRODUK = {
    # code: (infix, months, rate, ledger)
    "DEP01": ("21", 1, 6.0, DEPOSITO),
    "DEP03": ("23", 3, 6.25, DEPOSITO),
    "DEP06": ("26", 6, 6.5, DEPOSITO),
    "DEP12": ("22", 12, 6.75, DEPOSITO),
    "DAB12": ("29", 12, 6.75, DEP_BANK),
}

# Counterparty banks, registered as customers of the head office.
BANKS = [
    # key, name, bank code, NPWP
    ("BRI", "PT Bank Rakyat Indonesia (Persero) Tbk", "002000", "01.801.238.4-093.000"),
    ("JTG", "PT Bank Pembangunan Daerah Jawa Tengah", "113000", "01.457.126.3-508.000"),
    ("BNI", "PT Bank Negara Indonesia (Persero) Tbk", "009000", "01.366.910.5-093.000"),
    ("MDR", "PT Bank Mandiri (Persero) Tbk", "008000", "01.682.447.9-093.000"),
    ("DIY", "PT Bank Pembangunan Daerah Daerah Istimewa Yogyakarta", "112000", "01.154.302.8-541.000"),
    ("CMB", "PT Bank CIMB Niaga Tbk", "022000", "01.069.771.2-091.000"),
    ("MTS", "PT BPR Mitra Tani Sejahtera", "600412", "02.538.614.7-525.000"),
    ("DRM", "PT BPR Dana Raharja Mulia", "600538", "02.719.055.3-526.000"),
]

# Placements with other banks: bank key, office, kind, ledger, account number, regency, opening (million), months
PENEMPATAN = [
    ("BRI", "001", "10", GIRO_AKTIVA, "0258-01-000731-30-2", "0911", 700, None),
    ("JTG", "002", "10", GIRO_AKTIVA, "2-013-04417-5", "0911", 400, None),
    ("BRI", "003", "10", GIRO_AKTIVA, "0258-01-000902-30-7", "0911", 350, None),
    ("BNI", "004", "10", GIRO_AKTIVA, "0871-552-309", "0911", 300, None),
    ("JTG", "001", "20", TAB_AKTIVA, "2-013-50088-1", "0911", 1600, None),
    ("MDR", "001", "20", TAB_AKTIVA, "138-00-1276530-4", "0911", 600, None),
    ("BNI", "001", "30", DEP_AKTIVA, "0871-902-114", "0992", 1000, 6),
    ("DIY", "001", "30", DEP_AKTIVA, "005.231.008277", "0591", 500, 3),
]

# --- names and places -------------------------------------------------------

MALE = ["Agus", "Bambang", "Budi", "Dwi", "Eko", "Fajar", "Gunawan", "Hadi", "Heru", "Joko", "Kusno", "Mulyono",
        "Nur", "Purnomo", "Rahmat", "Sapto", "Slamet", "Sugeng", "Suharto", "Sukirno", "Sumarno", "Supardi",
        "Suparman", "Suwarno", "Teguh", "Tri", "Wahyu", "Widodo", "Yanto", "Yulianto", "Ahmad", "Arif", "Bayu",
        "Dimas", "Hendra", "Irfan", "Rizki", "Andi", "Danang", "Ari", "Margono", "Paijo", "Wagiman", "Tukiman"]
FEMALE = ["Sri", "Siti", "Sumarni", "Suparmi", "Tri", "Endang", "Wahyuni", "Lestari", "Rahayu", "Dwi", "Yuli",
          "Ratna", "Ika", "Nur", "Dewi", "Rina", "Sulastri", "Sutini", "Painem", "Ngatini", "Wartini", "Sumiyati",
          "Tutik", "Anik", "Eni", "Ani", "Indah", "Fitri", "Novi", "Retno", "Lina", "Maryati", "Suryani", "Puji",
          "Setyowati", "Kurniasih", "Ayu", "Putri", "Dian", "Tumini"]
MALE_LAST = ["Santoso", "Susilo", "Wibowo", "Prasetyo", "Hartono", "Nugroho", "Purwanto", "Setiawan", "Saputra",
             "Kurniawan", "Hidayat", "Wijaya", "Utomo", "Sutrisno", "Sulistyo", "Haryanto", "Suryadi", "Riyadi",
             "Handoko", "Wahyudi", "Mulyadi", "Darmawan", "Sarwono", "Sugiarto", "Sukamto", "Pratama",
             "Ramadhan", "Firmansyah", "Ariyanto", "Budiman"]
FEMALE_LAST = ["Lestari", "Rahayu", "Wulandari", "Handayani", "Susanti", "Wahyuni", "Purwanti", "Yuliani",
               "Astuti", "Ningsih", "Sulistyowati", "Rahmawati", "Kusumawati", "Anggraini", "Puspitasari",
               "Hastuti", "Setyaningsih", "Widayati", "Pertiwi", "Maharani"]
COMPANY_WORDS = ["Maju", "Sumber", "Berkah", "Sinar", "Karya", "Mitra", "Tunas", "Cahaya", "Lancar", "Sentosa",
                 "Makmur", "Rejeki", "Jaya", "Abadi", "Mulia", "Tani", "Lurik", "Mebel", "Batik", "Bangun",
                 "Sejahtera", "Agung", "Barokah", "Santosa", "Utama", "Gemilang"]
DESA = ["Sidowayah", "Karangwuni", "Mlese", "Tegalrejo", "Sumberejo", "Kebondalem", "Jetis", "Krakitan",
        "Sukorejo", "Ngering", "Gedaren", "Bendo", "Kalangan", "Gumulan", "Sekaran", "Pandanan", "Kranggan",
        "Jambukulon", "Tlogo", "Bugisan", "Kemudo", "Taji", "Kokosan", "Mranggen", "Birit", "Pasung", "Canan",
        "Jiwo", "Gading", "Kajen"]
DUKUH = ["Krajan", "Ngasem", "Dukuh", "Pakis", "Gondang", "Ngemplak", "Kauman", "Sawahan", "Karanglo", "Tegalsari",
         "Gumuk", "Ngabean", "Jomboran", "Kwarasan", "Plosorejo"]
PEKERJAAN = [("Wiraswasta", 18), ("Pedagang", 16), ("Petani", 14), ("Karyawan Swasta", 12), ("PNS", 6),
             ("Guru", 4), ("Buruh", 9), ("Ibu Rumah Tangga", 8), ("Pensiunan", 4), ("Peternak", 3),
             ("Perangkat Desa", 2), ("Pelajar/Mahasiswa", 4)]
JENIS_DEBITUR_PEKERJAAN = {"PNS": "110", "Guru": "110", "Karyawan Swasta": "110", "Perangkat Desa": "110",
                           "Wiraswasta": "120", "Pedagang": "120", "Petani": "130", "Peternak": "130"}
SEKTOR_PEKERJAAN = {
    "Pedagang": ["471100", "472100", "477100"],
    "Petani": ["011110", "011190", "011300", "032200"],
    "Peternak": ["014100", "014600"],
    "Wiraswasta": ["107900", "131200", "162900", "239300", "561000", "493100", "410100"],
}
SEKTOR_USAHA = ["471100", "472100", "477100", "107900", "131200", "162900", "239300", "561000", "410100"]
TUJUAN = {
    "KMK01": "Tambahan modal kerja usaha", "KMK02": "Modal usaha mikro", "KIN01": "Investasi peralatan usaha",
    "KKB01": "Pembelian kendaraan bermotor", "KPR01": "Pembelian rumah tinggal", "KMG01": "Keperluan multiguna",
    "KAB01": "Kredit linkage antar bank",
}


def fmt_date(d):
    return d.isoformat() if d is not None else None


class Sql:
    """Collects rows per table and writes multi-row INSERT statements."""

    def __init__(self):
        self.tables = {}

    def add(self, table, columns, row):
        entry = self.tables.get(table)
        if entry is None:
            entry = (columns, [])
            self.tables[table] = entry
        entry[1].append(row)

    @staticmethod
    def literal(v):
        if v is None:
            return "NULL"
        if isinstance(v, bool):
            return "1" if v else "0"
        if isinstance(v, int):
            return str(v)
        if isinstance(v, float):
            return "%.4f" % v
        if isinstance(v, Money):
            return "%d.00" % v.value
        if isinstance(v, dt.date):
            return "'" + v.isoformat() + "'"
        s = str(v).replace("\\", "\\\\").replace("'", "''")
        return "'" + s + "'"

    def write(self, out, order, batch=1000):
        for table in order:
            entry = self.tables.get(table)
            if not entry:
                continue
            columns, rows = entry
            head = "INSERT INTO %s (%s) VALUES\n" % (table, ", ".join(columns))
            for start in range(0, len(rows), batch):
                chunk = rows[start:start + batch]
                out.write(head)
                out.write(",\n".join("(" + ", ".join(self.literal(v) for v in r) + ")" for r in chunk))
                out.write(";\n")


class Money:
    """Whole rupiah, written with two decimals."""

    __slots__ = ("value",)

    def __init__(self, value):
        self.value = int(value)


def add_months(d, months):
    y, m = divmod(d.month - 1 + months, 12)
    y += d.year
    m += 1
    last = (dt.date(y + (m == 12), m % 12 + 1, 1) - DAY).day
    return dt.date(y, m, min(d.day, last))


def round_to(x, unit):
    return int(max(unit, round(x / unit) * unit))


class Generator:
    def __init__(self, args):
        self.a = args
        self.rng = random.Random(args.seed)
        self.scale = args.customers / 400.0
        self.migration = args.migration
        self.end = args.end
        self.focus_start = args.focus_start
        self.focus_end = args.focus_end
        self.out = Sql()
        self.workdays = []
        d = self.migration + DAY
        while d <= self.end:
            if self.is_workday(d):
                self.workdays.append(d)
            d += DAY
        self.focus_days = [d for d in self.workdays if self.focus_start <= d <= self.focus_end]
        if not self.focus_days:
            raise SystemExit("the focus period holds no working day inside the simulated range")
        # last working day of every month that is complete within the range
        self.month_ends = []
        for i, d in enumerate(self.workdays):
            if i + 1 < len(self.workdays):
                if self.workdays[i + 1].month != d.month:
                    self.month_ends.append(d)
            elif add_months(d.replace(day=1), 1) - DAY <= self.end:
                self.month_ends.append(d)
        # postings[day][(office, account)] = [debit, credit]
        self.postings = {}
        self.opening = {}
        self.seq = {}
        self.customers = []
        self.cust_by_id = {}
        self.savings = []
        self.sav_by_cust = {}
        self.deposits = []
        self.loans = []
        self.placements = {}
        self.stock = {}
        self.serial = {}

    # --- calendar -------------------------------------------------------------

    @staticmethod
    def is_workday(d):
        return d.weekday() != 6 and d.isoformat() not in HOLIDAYS

    def next_workday(self, d):
        while not self.is_workday(d):
            d += DAY
        return d

    def random_workday(self, start, end):
        days = [d for d in self.workdays if start <= d <= end]
        return self.rng.choice(days) if days else None

    # --- helpers --------------------------------------------------------------

    def next_seq(self, key):
        n = self.seq.get(key, 0) + 1
        self.seq[key] = n
        return n

    def post(self, day, office, account, debit=0, credit=0):
        book = self.postings.setdefault(day, {})
        cell = book.get((office, account))
        if cell is None:
            cell = [0, 0]
            book[(office, account)] = cell
        cell[0] += int(debit)
        cell[1] += int(credit)

    def open_balance(self, office, account, amount):
        key = (office, account)
        self.opening[key] = self.opening.get(key, 0) + int(amount)

    def lognormal(self, median, sigma):
        return median * math.exp(self.rng.gauss(0.0, sigma))

    def weighted(self, pairs):
        total = sum(w for _, w in pairs)
        r = self.rng.uniform(0, total)
        for value, w in pairs:
            r -= w
            if r <= 0:
                return value
        return pairs[-1][0]

    # --- customers ------------------------------------------------------------

    def make_person(self, office, reg_date):
        rng = self.rng
        female = rng.random() < 0.48
        first = rng.choice(FEMALE if female else MALE)
        if rng.random() < 0.15:
            name = first if first not in ("Tri", "Dwi", "Nur", "Sri") else first + " " + rng.choice(
                FEMALE_LAST if female else MALE_LAST)
        else:
            name = first + " " + rng.choice(FEMALE_LAST if female else MALE_LAST)
        birth = dt.date(1952, 1, 1) + dt.timedelta(days=rng.randrange(0, 365 * 54))
        if birth > reg_date - dt.timedelta(days=365 * 17):
            birth = reg_date - dt.timedelta(days=365 * 17 + rng.randrange(0, 3000))
        kec = rng.choice(OFFICE_KECAMATAN[office])
        kec_code = "%02d" % (sorted(sum(OFFICE_KECAMATAN.values(), [])).index(kec) + 1)
        day = birth.day + (40 if female else 0)
        nik = "3310%s%02d%02d%02d%04d" % (kec_code, day, birth.month, birth.year % 100, rng.randrange(1, 9999))
        job = self.weighted(PEKERJAAN)
        if job == "Pelajar/Mahasiswa" and birth.year < 1998:
            job = "Karyawan Swasta"
        return {
            "kind": "P", "name": name, "jenis_id": "1", "no_id": nik, "tempat_lahir": "Klaten", "tgl_lahir": birth,
            "jk": "P" if female else "L", "ibu": rng.choice(FEMALE) + " " + rng.choice(FEMALE_LAST),
            "alamat": "Dk. %s RT %03d/RW %03d" % (rng.choice(DUKUH), rng.randint(1, 9), rng.randint(1, 6)),
            "kelurahan": rng.choice(DESA), "kecamatan": kec, "pekerjaan": job,
            "telepon": "08%d%08d" % (rng.choice((11, 12, 13, 21, 22, 52, 57, 77, 78, 81, 82, 95)),
                                     rng.randrange(10 ** 7, 10 ** 8)),
            "npwp": None,
        }

    def make_company(self, office, reg_date):
        rng = self.rng
        kind = self.weighted([("CV", 35), ("UD", 30), ("PT", 15), ("Koperasi", 10), ("Toko", 10)])
        w1, w2 = rng.sample(COMPANY_WORDS, 2)
        if kind == "PT":
            name = "PT %s %s %s" % (w1, w2, rng.choice(COMPANY_WORDS))
        elif kind == "Koperasi":
            name = "Koperasi %s %s" % (rng.choice(("Tani", "Pedagang Pasar", "Karyawan", "Serba Usaha")), w2)
        else:
            name = "%s %s %s" % (kind, w1, w2)
        npwp = "%02d.%03d.%03d.%d-%03d.000" % (rng.randint(1, 99), rng.randint(0, 999), rng.randint(0, 999),
                                               rng.randint(0, 9), rng.choice((525, 526, 527)))
        kec = rng.choice(OFFICE_KECAMATAN[office])
        return {
            "kind": "B", "name": name, "jenis_id": "4", "no_id": npwp, "tempat_lahir": None, "tgl_lahir": None,
            "jk": None, "ibu": None, "alamat": "Jl. %s No. %d" % (rng.choice(DESA), rng.randint(1, 200)),
            "kelurahan": rng.choice(DESA), "kecamatan": kec, "pekerjaan": "Badan Usaha", "company_kind": kind,
            "telepon": "(0272) %d" % rng.randrange(300000, 899999), "npwp": npwp,
        }

    def add_customer(self, office, reg_date, person=True, bank=None):
        n = self.next_seq(("cif", office if bank is None else "bank"))
        if bank is not None:
            key, name, code, npwp = bank
            cid = "%s9%06d" % (HEAD_OFFICE, n)
            c = {"kind": "L", "name": name, "jenis_id": "4", "no_id": npwp, "tempat_lahir": None, "tgl_lahir": None,
                 "jk": None, "ibu": None, "alamat": "Kantor Cabang Klaten", "kelurahan": None, "kecamatan": None,
                 "pekerjaan": "Bank", "telepon": None, "npwp": npwp, "sandi_bank": code, "bank_key": key}
        else:
            cid = "%s%07d" % (office, n)
            c = self.make_person(office, reg_date) if person else self.make_company(office, reg_date)
        c["id"] = cid
        c["office"] = office
        c["reg"] = reg_date
        # how much money the customer moves: a heavy-tailed factor
        c["scale"] = self.lognormal(1.0, 0.9) * (6.0 if c["kind"] == "B" else 1.0)
        c["activity"] = (0.55 if c["kind"] == "B" else 0.14) * self.rng.uniform(0.5, 1.6)
        self.customers.append(c)
        self.cust_by_id[cid] = c
        return c

    def create_customers(self):
        rng = self.rng
        n = self.a.customers
        self.banks = {}
        for bank in BANKS:
            c = self.add_customer(HEAD_OFFICE, dt.date(2015, 1, 5) + dt.timedelta(days=rng.randrange(0, 2000)),
                                  bank=bank)
            self.banks[bank[0]] = c
        n_new = int(round(n * 0.12))
        for i in range(n):
            office = self.weighted(list(zip(OFFICES, OFFICE_WEIGHTS)))
            if i < n - n_new:
                reg = dt.date(2008, 1, 2) + dt.timedelta(days=rng.randrange(0, (self.migration - dt.date(2008, 1, 2)).days))
                reg = self.next_workday(reg)
            else:
                reg = self.random_workday(self.migration + DAY, self.end)
            self.add_customer(office, reg, person=rng.random() < 0.92)

    # --- savings --------------------------------------------------------------

    def new_savings(self, cust, product, open_date, balance):
        infix = TABUNGAN_PRODUK[product][0]
        rek = "%s-%s-%06d" % (cust["office"], infix, self.next_seq(("tab", cust["office"])))
        acct = {"rek": rek, "cust": cust, "office": cust["office"], "product": product, "open": open_date,
                "balance": 0, "bank": cust["kind"] == "L",
                # usual level the activity drifts towards; it settles above it, near the opening balance
                "target": max(balance * 0.75, 500000)}
        self.savings.append(acct)
        self.sav_by_cust.setdefault(cust["id"], []).append(acct)
        if open_date <= self.migration:
            self.sav_tx(acct, self.migration, "SAW", credit=balance, note="Saldo awal migrasi", ledger=False)
            self.open_balance(acct["office"], TABUNGAN_PRODUK[product][3], balance)
        return acct

    def sav_tx(self, acct, day, code, debit=0, credit=0, tob="T", note=None, ledger=True, contra=None):
        """Books a savings movement; contra is the ledger account on the other side (cash by default)."""
        debit = int(debit)
        credit = int(credit)
        acct["balance"] += credit - debit
        self.out.add("tabungan_transaksi",
                     ("tgl_trans", "no_rekening", "kode_trans", "mutasi_debet", "mutasi_kredit", "tob", "keterangan",
                      "kode_kantor"),
                     (day, acct["rek"], code, Money(debit), Money(credit), tob, note, acct["office"]))
        if not ledger:
            return
        gl = TABUNGAN_PRODUK[acct["product"]][3]
        office = acct["office"]
        self.post(day, office, gl, debit=debit, credit=credit)
        if contra is None:
            return
        contra_office, contra_account = contra
        if credit:
            self.post(day, contra_office, contra_account, debit=credit)
        if debit:
            self.post(day, contra_office, contra_account, credit=debit)

    def create_savings(self):
        rng = self.rng
        for c in self.customers:
            if c["kind"] == "L":
                continue
            if c["kind"] == "B":
                product = "TAB01"
            elif c["pekerjaan"] == "Pelajar/Mahasiswa":
                product = "TAB03"
            else:
                product = "TAB01" if rng.random() < 0.62 else "TAB02"
            self.plan_savings(c, product, c["reg"])
            if rng.random() < 0.12:
                open2 = c["reg"] + dt.timedelta(days=rng.randrange(30, 3000))
                if open2 <= self.end:
                    self.plan_savings(c, "TAB02" if product == "TAB01" else "TAB01", self.next_workday(open2))
        # other banks' savings held with us
        for key, product, million in (("MTS", "TAB09", 300), ("DRM", "TAB09", 200), ("CMB", "TAB08", 150)):
            c = self.banks[key]
            self.new_savings(c, product, dt.date(2022, 3, 1) + dt.timedelta(days=rng.randrange(0, 600)),
                             round_to(million * 1e6 * self.scale * rng.uniform(0.9, 1.1), 1e6))

    def plan_savings(self, c, product, open_date):
        if open_date > self.end:
            return
        median = 5e6 * c["scale"]
        balance = round_to(min(self.lognormal(median, 0.8), 2.5e9), 10000)
        if open_date <= self.migration:
            self.new_savings(c, product, open_date, balance)
        else:
            self.pending_openings.append((self.next_workday(open_date), c, product, balance))

    # --- time deposits --------------------------------------------------------

    def create_deposits(self):
        rng = self.rng
        n = int(round(self.a.customers * 0.2))
        candidates = [c for c in self.customers if c["kind"] != "L" and c["reg"] <= self.migration]
        candidates.sort(key=lambda c: -c["scale"])
        pool = candidates[:max(1, len(candidates) // 2)]
        products = [("DEP01", 15), ("DEP03", 30), ("DEP06", 25), ("DEP12", 30)]
        n_new = max(int(round(n * 0.2)), 3)
        for i in range(n):
            c = rng.choice(pool)
            product = self.weighted(products)
            nominal = round_to(min(self.lognormal(40e6, 0.9) * max(1.0, c["scale"] / 2), 2e9), 1e6)
            aro = rng.random() < 0.7
            if i < n - n_new:
                reg = self.next_workday(dt.date(2021, 1, 4) + dt.timedelta(
                    days=rng.randrange(0, (self.migration - dt.date(2021, 1, 4)).days)))
                self.plan_deposit(c, product, reg, nominal, aro)
            else:
                self.plan_deposit(c, product, self.random_workday(self.migration + DAY, self.end), nominal, aro)
        # the focus week sees new placements and a payout at maturity
        for k in range(2):
            c = rng.choice(pool)
            self.plan_deposit(c, "DEP03" if k else "DEP06", self.focus_days[(2 * k + 1) % len(self.focus_days)],
                              round_to(self.lognormal(150e6, 0.5), 1e6), True)
        for product, months in (("DEP03", 3), ("DEP01", 1)):
            c = rng.choice(pool)
            payout = self.focus_days[-1 if months == 3 else 0]
            reg = add_months(payout, -months)
            while not self.is_workday(reg):
                reg -= DAY
            dep = self.plan_deposit(c, product, reg, round_to(self.lognormal(250e6, 0.4), 1e6), False)
            dep["maturity"] = payout
            dep["forced_maturity"] = True
        # a deposit of another bank
        self.plan_deposit(self.banks["DRM"], "DAB12", dt.date(2025, 11, 3),
                          round_to(500e6 * self.scale, 1e6), True)

    def plan_deposit(self, c, product, reg, nominal, aro):
        infix, months, rate, gl = DEPOSITO_PRODUK[product]
        rek = "%s-%s-%06d" % (c["office"], infix, self.next_seq(("dep", c["office"])))
        dep = {"rek": rek, "cust": c, "office": c["office"], "product": product, "reg": reg, "months": months,
               "nominal": nominal, "rate": rate, "aro": aro, "status": "A", "cair": None, "maturity": None,
               "bilyet": None}
        maturity = add_months(reg, months)
        while aro and maturity <= self.migration:
            maturity = add_months(maturity, months)
        if not aro and maturity <= self.migration:
            return dep  # paid out before go-live: not migrated
        dep["maturity"] = maturity
        self.deposits.append(dep)
        if reg <= self.migration:
            dep["bilyet"] = self.take_serial(dep["office"], "2", 1, record=False)
            self.dep_tx(dep, self.migration, "SAW", setoran=nominal, note="Saldo awal migrasi", ledger=False)
            self.open_balance(dep["office"], gl, nominal)
        return dep

    def dep_tx(self, dep, day, code, setoran=0, pencairan=0, tob="T", note=None, ledger=True):
        self.out.add("deposito_transaksi",
                     ("tgl_trans", "no_rekening", "kode_trans", "setoran", "pencairan", "tob", "keterangan",
                      "kode_kantor"),
                     (day, dep["rek"], code, Money(setoran), Money(pencairan), tob, note, dep["office"]))
        if ledger:
            gl = DEPOSITO_PRODUK[dep["product"]][3]
            self.post(day, dep["office"], gl, debit=pencairan, credit=setoran)

    # --- loans ----------------------------------------------------------------

    def loan_codes(self, loan):
        c = loan["cust"]
        product = loan["product"]
        rng = self.rng
        if c["kind"] == "L":
            jenis_debitur = "320"
        elif c["kind"] == "B":
            jenis_debitur = {"PT": "220", "Koperasi": "210"}.get(c.get("company_kind"), "230")
        else:
            jenis_debitur = JENIS_DEBITUR_PEKERJAAN.get(c["pekerjaan"], "140")
        if product == "KAB01":
            sektor = "641900"
        elif product == "KPR01":
            sektor = "001100"
        elif product == "KKB01":
            sektor = "003100" if loan["plafond"] < 40e6 else "003200"
        elif product == "KMG01":
            sektor = "009000"
        else:
            sektor = rng.choice(SEKTOR_PEKERJAAN.get(c["pekerjaan"], SEKTOR_USAHA))
        if product in ("KKB01", "KPR01", "KMG01"):
            kategori = "9"
        elif product == "KAB01":
            kategori = "4"
        elif loan["plafond"] < 50e6:
            kategori = "1"
        elif loan["plafond"] < 500e6:
            kategori = "2"
        else:
            kategori = "3"
        loan["jenis_debitur"] = jenis_debitur
        loan["sektor"] = sektor
        loan["kategori"] = kategori

    def make_collateral(self, loan):
        rng = self.rng
        plafond = loan["plafond"]
        product = loan["product"]
        owner = loan["cust"]["name"]
        items = []
        if product == "KAB01":
            items.append(("490", plafond * 1.1, "Cessie tagihan kredit debitur bank peminjam"))
        elif product == "KMK02" and plafond <= 10e6 and rng.random() < 0.7:
            pass
        elif product == "KPR01" or (plafond >= 75e6 and product != "KKB01"):
            code = rng.choice(("210", "210", "220", "230"))
            items.append((code, plafond * rng.uniform(1.3, 2.0),
                          "SHM No. %d/%s LT %d m2 a.n. %s" % (rng.randint(100, 9999), rng.choice(DESA),
                                                              rng.randint(90, 600), owner)))
        else:
            code = "310" if plafond < 40e6 else "320"
            items.append((code, plafond * rng.uniform(1.2, 1.6),
                          "BPKB No. %s-%07d a.n. %s" % (rng.choice("KLMNOP"), rng.randint(10 ** 6, 10 ** 7 - 1),
                                                        owner)))
        if items and plafond >= 150e6 and rng.random() < 0.15:
            items.append(("120", plafond * rng.uniform(0.1, 0.3), "Deposito berjangka a.n. %s" % owner))
        for code, value, note in items:
            self.out.add("kredit_agunan", ("no_rekening", "jenis_agunan", "nilai_agunan", "tgl_taksasi", "keterangan"),
                         (loan["rek"], code, Money(round_to(value, 1e5)), loan["real"] - DAY * 7, note))

    def plan_loan(self, cust, product, real_date, plafond=None, tenor=None, size=1.0):
        rng = self.rng
        infix, kelompok, jenis, cara, rate, gl, (lo, hi), tenors = KREDIT_PRODUK[product]
        if plafond is None:
            mid = math.sqrt(lo * hi) * size
            plafond = min(max(self.lognormal(mid, 0.6), lo), hi)
            plafond = round_to(plafond, 1e6 if plafond >= 20e6 else 5e5)
        tenor = tenor or rng.choice(tenors)
        rate = rate + rng.choice((-1.0, -0.5, 0.0, 0.0, 0.5, 1.0)) if product != "KAB01" else rate
        rek = "%s-%s-%06d" % (cust["office"], infix, self.next_seq(("krd", cust["office"])))
        loan = {"rek": rek, "cust": cust, "office": cust["office"], "product": product, "kelompok": kelompok,
                "jenis": jenis, "cara": cara, "rate": rate, "gl": gl, "real": real_date, "tenor": tenor,
                "plafond_awal": plafond, "plafond": plafond, "balance": 0, "kolek": 1, "status": "A",
                "lunas": None, "base": real_date, "k": 0, "version": 0, "troubled": False, "path": [],
                "reserved": False}
        loan["maturity"] = add_months(real_date, tenor)
        loan["sched"] = round_to(plafond / tenor, 1000)
        self.loan_codes(loan)
        self.loans.append(loan)
        self.out.add("kredit_plafond_hist",
                     ("no_rekening", "tgl_perubahan", "jenis_perubahan", "plafond_lama", "plafond_baru", "keterangan"),
                     (rek, real_date, "R", Money(0), Money(plafond), "Realisasi kredit"))
        return loan

    def create_loans(self):
        rng = self.rng
        n = self.a.loans if self.a.loans is not None else int(round(self.a.customers * 0.95))
        n_old = int(round(n * 0.74))
        n_paid = int(round(n * 0.10))
        n_new = n - n_old - n_paid
        borrowers = [c for c in self.customers if c["kind"] != "L" and c["pekerjaan"] != "Pelajar/Mahasiswa"]
        old_borrowers = [c for c in borrowers if c["reg"] <= self.migration]
        # loans running at go-live: migrated with their balance and collectibility
        for _ in range(n_old):
            c = rng.choice(old_borrowers)
            product = self.weighted(KREDIT_MIX)
            tenor = rng.choice(KREDIT_PRODUK[product][7])
            months_run = rng.randrange(0, max(1, tenor - 1))
            real = self.next_workday(add_months(self.migration, -months_run) - DAY * rng.randrange(0, 28))
            while real > self.migration:
                real -= DAY
            # the book built up before go-live leans to larger, longer loans
            loan = self.plan_loan(c, product, real, tenor=tenor, size=1.5)
            self.migrate_loan(loan)
        bank_loan = self.plan_loan(self.banks["MTS"], "KAB01", dt.date(2025, 9, 15))
        self.migrate_loan(bank_loan, kolek=1)
        # loans repaid before go-live stay in the book as history
        for _ in range(n_paid):
            c = rng.choice(old_borrowers)
            product = self.weighted(KREDIT_MIX)
            tenor = rng.choice(KREDIT_PRODUK[product][7])
            real = self.next_workday(add_months(self.migration, -tenor - rng.randrange(1, 18)))
            loan = self.plan_loan(c, product, real, tenor=tenor)
            loan["status"] = "L"
            loan["lunas"] = min(self.next_workday(loan["maturity"]), self.migration - DAY * 3)
        # loans disbursed after go-live; the focus week gets at least eight, one per office or more
        dates = [self.random_workday(self.migration + DAY, self.end) for _ in range(n_new)]
        in_focus = sum(1 for d in dates if self.focus_start <= d <= self.focus_end)
        forced = max(0, max(8, len(OFFICES)) - in_focus)
        for i in range(forced):
            dates.append(self.focus_days[i % len(self.focus_days)])
        focus_offices = list(OFFICES)
        for i, d in enumerate(dates):
            pool = borrowers
            if self.focus_start <= d <= self.focus_end and focus_offices:
                office = focus_offices.pop(0)
                pool = [c for c in borrowers if c["office"] == office] or borrowers
            c = rng.choice(pool)
            if c["reg"] > d:
                c = rng.choice(old_borrowers)
            product = self.weighted(KREDIT_MIX)
            loan = self.plan_loan(c, product, d)
            loan["status"] = "P"  # planned, disbursed by the simulation
        for loan in self.loans:
            self.make_collateral(loan)

    def migrate_loan(self, loan, kolek=None):
        rng = self.rng
        if kolek is None:
            kolek = self.weighted([(1, 80), (2, 7), (3, 5), (4, 4), (5, 4)])
        k = 0
        while add_months(loan["real"], k + 1) <= self.migration:
            k += 1
        paid = k if kolek == 1 else max(0, k - min(k, kolek + 1))
        balance = loan["plafond"] - paid * loan["sched"]
        if balance <= 0:
            balance = loan["sched"]
        loan["balance"] = balance
        loan["k"] = k
        loan["kolek"] = kolek
        loan["troubled"] = kolek > 1
        self.kredit_tx(loan, self.migration, "SAW", debit=balance, note="Saldo awal migrasi", ledger=False)
        self.open_balance(loan["office"], loan["gl"], balance)
        if kolek > 1:
            d = self.migration - DAY * (30 * kolek + rng.randrange(0, 20))
            for step in range(1, kolek):
                self.kolek_row(loan, max(d, loan["real"] + DAY), step, step + 1, "01")
                d += DAY * 30

    def kredit_tx(self, loan, day, code, debit=0, credit=0, bunga=0, tob="T", note=None, ledger=True):
        self.out.add("kredit_transaksi",
                     ("no_rekening", "tgl_trans", "kode_trans", "pokok_debet", "pokok_kredit", "bunga", "tob",
                      "keterangan", "kode_kantor"),
                     (loan["rek"], day, code, Money(debit), Money(credit), Money(bunga), tob, note, loan["office"]))
        if ledger:
            self.post(day, loan["office"], loan["gl"], debit=debit, credit=credit)

    def kolek_row(self, loan, day, old, new, cause):
        notes = {"01": "Tunggakan angsuran bertambah", "02": "Pembayaran tunggakan", "03": "Restrukturisasi",
                 "05": "Kinerja keuangan debitur menurun", "06": "Kemampuan membayar menurun"}
        self.out.add("kredit_kolek_hist",
                     ("no_rekening", "tgl_perubahan", "kolek_lama", "kolek_baru", "sebab_perubahan", "keterangan"),
                     (loan["rek"], day, old, new, cause, notes.get(cause)))

    def plan_quality_paths(self):
        """Collectibility changes after go-live, applied by the simulation while the loan is open."""
        rng = self.rng
        active = [l for l in self.loans if l["status"] in ("A", "P") and l["product"] != "KAB01"]
        for loan in active:
            start_kolek = loan["kolek"]
            if start_kolek == 1 and rng.random() > 0.10:
                continue
            start = max(self.migration + DAY, loan["real"] + DAY * 75)
            self.make_path(loan, start_kolek, start)
        # guarantee changes inside the focus week, both for the worse and for the better
        worse = sum(1 for l in active for e in l["path"]
                    if self.focus_start <= e[0] <= self.focus_end and e[2] > e[1])
        better = sum(1 for l in active for e in l["path"]
                     if self.focus_start <= e[0] <= self.focus_end and e[2] < e[1])
        quiet = [l for l in active if not l["troubled"] and l["real"] < self.focus_start - DAY * 120
                 and l["maturity"] > self.focus_end + DAY * 90 and l["status"] == "A"]
        rng.shuffle(quiet)
        for _ in range(max(0, 3 - worse)):
            if not quiet:
                break
            loan = quiet.pop()
            loan["troubled"] = True
            loan["path"].append((rng.choice(self.focus_days), 1, 2, rng.choice(("01", "01", "06"))))
        for _ in range(max(0, 3 - better)):
            if not quiet:
                break
            loan = quiet.pop()
            loan["troubled"] = True
            loan["path"].append((self.random_workday(self.focus_start - DAY * 60, self.focus_start - DAY * 30),
                                 1, 2, "01"))
            loan["path"].append((rng.choice(self.focus_days), 2, 1, rng.choice(("02", "02", "03"))))

    def make_path(self, loan, kolek, start):
        rng = self.rng
        d = start + DAY * rng.randrange(0, 60)
        while d <= self.end:
            day = self.next_workday(d)
            if day > self.end:
                break
            if kolek == 1:
                new = 2
            elif kolek == 2:
                new = 1 if rng.random() < 0.45 else 3
            elif kolek == 3:
                new = 2 if rng.random() < 0.3 else 4
            elif kolek == 4:
                new = 3 if rng.random() < 0.2 else 5
            else:
                if rng.random() < 0.9:
                    break
                new = 4
            if new > kolek:
                cause = rng.choice(("01", "01", "01", "05", "06"))
            else:
                cause = rng.choice(("02", "02", "03"))
            loan["path"].append((day, kolek, new, cause))
            loan["troubled"] = True
            kolek = new
            if kolek == 1 and rng.random() < 0.7:
                break
            d = day + DAY * rng.randrange(20, 75)

    # --- placements and stock ---------------------------------------------------

    def create_placements(self):
        for key, office, kind, gl, rek, lokasi, million, months in PENEMPATAN:
            bank = self.banks[key]
            opened = dt.date(2019, 2, 1) if kind != "30" else self.next_workday(
                add_months(self.migration, -months) + DAY * 3)
            p = {"rek": rek, "bank": bank, "office": office, "kind": kind, "gl": gl, "lokasi": lokasi,
                 "opened": opened, "months": months, "balance": 0}
            if months:
                maturity = add_months(opened, months)
                while maturity <= self.migration:
                    maturity = add_months(maturity, months)
                p["maturity"] = maturity
            else:
                p["maturity"] = None
            self.placements[rek] = p
            amount = round_to(million * 1e6 * self.scale, 1e6)
            self.aba_tx(p, self.migration, "SAW", debit=amount, note="Saldo awal migrasi", ledger=False)
            self.open_balance(office, gl, amount)
        self.giro = {}
        for p in self.placements.values():
            if p["kind"] == "10":
                self.giro[p["office"]] = p
        self.sweep_sources = [p for p in self.placements.values() if p["kind"] == "20"]

    def aba_tx(self, p, day, code, debit=0, credit=0, note=None, ledger=True):
        p["balance"] += int(debit) - int(credit)
        self.out.add("penempatan_bank_transaksi",
                     ("tanggal", "no_rekening_bank", "kode_trans", "debet", "kredit", "keterangan", "kode_kantor"),
                     (day, p["rek"], code, Money(debit), Money(credit), note, p["office"]))
        if ledger:
            self.post(day, p["office"], p["gl"], debit=debit, credit=credit)

    def take_serial(self, office, kind, count, record=True):
        key = (office, kind)
        start = self.serial.get(key, 1 + 10000 * OFFICES.index(office) + (500000 if kind == "2" else 0))
        self.serial[key] = start + count
        prefix = "BT" if kind == "1" else "BD"
        first = "%s%07d" % (prefix, start)
        last = "%s%07d" % (prefix, start + count - 1)
        return first if not record else (first, last)

    def stock_move(self, day, office, kind, move, count, note):
        if count <= 0:
            return
        first, last = self.take_serial(office, kind, count)
        key = (office, kind)
        self.stock[key] = self.stock.get(key, 0) + (count if move == "T" else -count)
        self.out.add("stok_buku_mutasi",
                     ("tanggal", "kode_kantor", "jenis_buku", "jenis_mutasi", "jumlah", "no_seri_awal",
                      "no_seri_akhir", "keterangan"),
                     (day, office, kind, move, count, first, last, note))

    def create_stock(self):
        for office in OFFICES:
            head = office == HEAD_OFFICE
            self.stock_move(self.migration, office, "1", "T", round_to((600 if head else 300) * max(1, self.scale), 10),
                            "Saldo awal stok migrasi")
            self.stock_move(self.migration, office, "2", "T", round_to((200 if head else 80) * max(1, self.scale), 10),
                            "Saldo awal stok migrasi")

    # --- simulation -------------------------------------------------------------

    def cash_band(self, office):
        base = 450e6 if office == HEAD_OFFICE else 180e6
        return base * 0.55 * self.scale, base * self.scale, base * 1.6 * self.scale

    def run(self):
        self.pending_openings = []
        self.create_customers()
        self.create_placements()
        self.create_stock()
        self.create_savings()
        self.create_deposits()
        self.create_loans()
        self.plan_quality_paths()

        # static ledger items at go-live (scaled with the bank)
        s = self.scale
        for office, aset, lain in (("001", 1800, 60), ("002", 350, 25), ("003", 300, 25), ("004", 280, 20)):
            self.open_balance(office, ASET_TETAP, round_to(aset * 1e6 * s, 1e6))
            self.open_balance(office, KWJ_LAIN, round_to(lain * 1e6 * s, 1e6))
            self.open_balance(office, KAS, round_to(self.cash_band(office)[1], 1e6))
        self.open_balance(HEAD_OFFICE, PINJ_BI, 0)
        self.open_balance(HEAD_OFFICE, PINJ_BANK, round_to(2500e6 * s, 1e6))
        self.open_balance(HEAD_OFFICE, PINJ_NON_BANK, round_to(750e6 * s, 1e6))
        self.open_balance(HEAD_OFFICE, PINJ_SUB, round_to(500e6 * s, 1e6))
        self.open_balance(HEAD_OFFICE, MODAL, round_to(5200e6 * s, 1e6))
        self.open_balance(HEAD_OFFICE, CADANGAN, round_to(600e6 * s, 1e6))
        self.open_balance(HEAD_OFFICE, LABA_DITAHAN, round_to(800e6 * s, 1e6))
        self.open_balance(HEAD_OFFICE, KWJ_PAJAK, 0)

        # events keyed by day
        openings = {}
        for day, c, product, amount in self.pending_openings:
            openings.setdefault(day, []).append((c, product, amount))
        disbursements = {}
        for loan in self.loans:
            if loan["status"] == "P":
                disbursements.setdefault(loan["real"], []).append(loan)
        deposit_opens = {}
        for dep in self.deposits:
            if dep["reg"] > self.migration:
                deposit_opens.setdefault(dep["reg"], []).append(dep)
        n_topup = int(round(self.a.customers * 0.04))
        topups = {}
        for _ in range(n_topup):
            d = self.random_workday(self.migration + DAY * 30, self.end)
            topups[d] = topups.get(d, 0) + 1
        for d in self.focus_days[:4]:
            if sum(topups.get(x, 0) for x in self.focus_days) < 4:
                topups[d] = topups.get(d, 0) + 1
        n_payoff = int(round(self.a.customers * 0.05))
        payoffs = {}
        for _ in range(n_payoff):
            d = self.random_workday(self.migration + DAY * 14, self.end)
            payoffs[d] = payoffs.get(d, 0) + 1
        for d in self.focus_days[-2:]:
            if sum(payoffs.get(x, 0) for x in self.focus_days) < 2:
                payoffs[d] = payoffs.get(d, 0) + 1
        # a write-off in the focus week and a collateral take-over some weeks before
        specials = {}
        bad = [l for l in self.loans if l["status"] == "A" and l["kolek"] == 5 and not l["path"]]
        if not bad:
            bad = [l for l in self.loans if l["status"] == "A" and l["kolek"] >= 3]
        if bad:
            loan = bad[0]
            loan["path"] = []
            loan["reserved"] = True
            specials.setdefault(self.focus_days[len(self.focus_days) // 2], []).append(("HBK", loan))
        bad4 = [l for l in self.loans if l["status"] == "A" and l["kolek"] == 4 and not l["reserved"]]
        take_over = self.random_workday(self.migration + DAY * 30, self.focus_start - DAY * 21)
        if bad4 and take_over is not None:
            loan = bad4[0]
            loan["reserved"] = True
            loan["path"] = []
            specials.setdefault(take_over, []).append(("AYD", loan))
        quality = {}
        for loan in self.loans:
            for e in loan["path"]:
                quality.setdefault(e[0], []).append((loan, e))

        # instalment buckets
        self.due = {}
        for loan in self.loans:
            if loan["status"] == "A":
                self.schedule_next(loan)

        # savings activity buckets: next activity day index per account
        self.activity = {}
        for acct in self.savings:
            self.schedule_activity(acct, -1)

        self.dep_maturity = {}
        for dep in self.deposits:
            if dep["reg"] <= self.migration:
                self.dep_maturity.setdefault(self.next_workday(dep["maturity"]), []).append(dep)

        self.cash = {o: self.opening.get((o, KAS), 0) for o in OFFICES}
        self.spending = {}
        self.tax_due = {o: 0 for o in OFFICES}

        for idx, day in enumerate(self.workdays):
            for c, product, target in openings.get(day, []):
                acct = self.new_savings(c, product, day, target)
                amount = round_to(target * 0.2, 10000)
                self.sav_tx(acct, day, "SAA", credit=amount, note="Setoran awal pembukaan rekening",
                            contra=(acct["office"], KAS))
                self.cash[acct["office"]] += amount
                self.stock_move(day, acct["office"], "1", "P", 1, "Buku tabungan rekening baru " + acct["rek"])
                self.schedule_activity(acct, idx)
            for dep in deposit_opens.get(day, []):
                self.open_deposit(dep, day, idx)
            for loan in disbursements.get(day, []):
                self.disburse(loan, day)
            for acct, amount in self.spending.pop(day, []):
                amount = min(amount, acct["balance"] - 50000)
                if amount > 0:
                    self.sav_tx(acct, day, "TRK", debit=amount, tob="O", note="Transfer pembayaran pembelian",
                                contra=(acct["office"], GIRO_AKTIVA))
                    self.giro[acct["office"]]["pending"] = self.giro[acct["office"]].get("pending", 0) - amount
            for acct in self.activity.pop(idx, []):
                self.savings_activity(acct, day)
                self.schedule_activity(acct, idx)
            for loan, version in self.due.pop(day, []):
                if loan["version"] == version and loan["status"] == "A":
                    self.instalment(loan, day)
            for loan, e in quality.get(day, []):
                if loan["status"] == "A" and not loan["reserved"]:
                    loan["kolek"] = e[2]
                    self.kolek_row(loan, day, e[1], e[2], e[3])
            for kind, loan in specials.get(day, []):
                if loan["status"] == "A":
                    self.close_bad_loan(loan, day, kind)
            for _ in range(topups.get(day, 0)):
                self.topup(day)
            for _ in range(payoffs.get(day, 0)):
                self.payoff(day)
            for dep in self.dep_maturity.pop(day, []):
                self.deposit_maturity(dep, day, idx)
            if day.day >= 10 and (idx == 0 or self.workdays[idx - 1].month != day.month or
                                  self.workdays[idx - 1].day < 10):
                self.pay_tax(day)
            if day in self.month_ends:
                self.month_end(day)
            if day.day >= 25 and (idx == 0 or self.workdays[idx - 1].day < 25 or
                                  self.workdays[idx - 1].month != day.month):
                amount = round_to(69.5e6 * s, 1e5)
                self.post(day, HEAD_OFFICE, PINJ_BANK, debit=amount)
                self.pay_from_giro(HEAD_OFFICE, day, amount, "Angsuran pinjaman bank")
            self.daily_stock(day)
            self.manage_cash(day)
            if self.focus_start <= day <= self.focus_end and day == self.focus_days[0]:
                self.focus_stock(day)
        self.write_snapshots()
        self.write_ledger()
        self.write_masters()

    def schedule_activity(self, acct, idx):
        if acct["open"] > self.end:
            return
        c = acct["cust"]
        p = c["activity"] if not acct["bank"] else 0.06
        gap = 1 + int(math.log(1.0 - self.rng.random()) / math.log(1.0 - min(p, 0.95)))
        start = idx
        if idx < 0:
            start = -1
            if acct["open"] > self.migration:
                return
        nxt = start + gap
        if nxt < len(self.workdays):
            self.activity.setdefault(nxt, []).append(acct)

    def savings_activity(self, acct, day):
        rng = self.rng
        c = acct["cust"]
        office = acct["office"]
        if acct["bank"]:
            amount = round_to(self.lognormal(0.15 * acct["target"], 0.6), 1e6)
            p_in = 0.35 if acct["balance"] > 1.3 * acct["target"] else 0.65 if acct["balance"] < 0.7 * acct[
                "target"] else 0.5
            if rng.random() < p_in or acct["balance"] < amount + 50e6:
                self.sav_tx(acct, day, "TRM", credit=amount, tob="O", note="Setoran antar bank",
                            contra=(HEAD_OFFICE, GIRO_AKTIVA))
                self.giro[HEAD_OFFICE]["pending"] = self.giro[HEAD_OFFICE].get("pending", 0) + amount
            else:
                self.sav_tx(acct, day, "TRK", debit=amount, tob="O", note="Penarikan antar bank",
                            contra=(HEAD_OFFICE, GIRO_AKTIVA))
                self.giro[HEAD_OFFICE]["pending"] = self.giro[HEAD_OFFICE].get("pending", 0) - amount
            return
        # balances drift back towards the account's usual level
        target = acct["target"]
        balance = acct["balance"]
        p_in = 0.3 if balance > 1.4 * target else 0.75 if balance < 0.6 * target else 0.46
        transfer = rng.random() < (0.45 if c["kind"] == "B" else 0.2)
        median = 0.3 * target * (1.8 if transfer else 1.0)
        if rng.random() < p_in:
            kind = "TRM" if transfer else "STN"
            amount = round_to(min(self.lognormal(median, 0.7), 1.5e9), 10000)
            if kind == "STN":
                self.sav_tx(acct, day, "STN", credit=amount, note="Setoran tunai", contra=(office, KAS))
                self.cash[office] += amount
            else:
                self.sav_tx(acct, day, "TRM", credit=amount, tob="O", note="Transfer masuk",
                            contra=(office, GIRO_AKTIVA))
                self.giro[office]["pending"] = self.giro[office].get("pending", 0) + amount
        else:
            kind = "TRK" if transfer else "TTN"
            available = balance - 50000
            if available < 50000:
                return
            amount = min(round_to(self.lognormal(median, 0.7), 10000), round_to(available * 0.9, 10000))
            if amount > available:
                return
            if kind == "TTN":
                self.sav_tx(acct, day, "TTN", debit=amount, note="Penarikan tunai", contra=(office, KAS))
                self.cash[office] -= amount
            else:
                self.sav_tx(acct, day, "TRK", debit=amount, tob="O", note="Transfer keluar",
                            contra=(office, GIRO_AKTIVA))
                self.giro[office]["pending"] = self.giro[office].get("pending", 0) - amount

    def savings_of(self, cust):
        accts = self.sav_by_cust.get(cust["id"], [])
        return accts[0] if accts else None

    def open_deposit(self, dep, day, idx):
        rng = self.rng
        acct = self.savings_of(dep["cust"])
        dep["bilyet"] = self.take_serial(dep["office"], "2", 1)[0]
        self.stock_move_used(day, dep["office"], "2", dep["bilyet"], "Bilyet deposito " + dep["rek"])
        if acct is not None and acct["balance"] > dep["nominal"] + 100000 and rng.random() < 0.35:
            self.sav_tx(acct, day, "PDP", debit=dep["nominal"], tob="O", note="Pemindahbukuan ke deposito " + dep["rek"])
            self.dep_tx(dep, day, "SPB", setoran=dep["nominal"], tob="O", note="Setoran dari tabungan " + acct["rek"])
        else:
            self.dep_tx(dep, day, "STR", setoran=dep["nominal"], note="Setoran deposito")
            self.post(day, dep["office"], KAS, debit=dep["nominal"])
            self.cash[dep["office"]] += dep["nominal"]
        self.dep_maturity.setdefault(self.next_workday(dep["maturity"]), []).append(dep)

    def stock_move_used(self, day, office, kind, serial, note):
        key = (office, kind)
        self.stock[key] = self.stock.get(key, 0) - 1
        self.out.add("stok_buku_mutasi",
                     ("tanggal", "kode_kantor", "jenis_buku", "jenis_mutasi", "jumlah", "no_seri_awal",
                      "no_seri_akhir", "keterangan"),
                     (day, office, kind, "P", 1, serial, serial, note))

    def deposit_maturity(self, dep, day, idx):
        if dep["status"] != "A":
            return
        if dep["aro"] and not dep.get("forced_maturity"):
            dep["maturity"] = add_months(dep["maturity"], dep["months"])
            nxt = self.next_workday(dep["maturity"])
            if nxt <= self.end:
                self.dep_maturity.setdefault(nxt, []).append(dep)
            return
        acct = self.savings_of(dep["cust"])
        if acct is not None and self.rng.random() < 0.5 and not dep.get("forced_maturity"):
            self.dep_tx(dep, day, "PPB", pencairan=dep["nominal"], tob="O", note="Pencairan ke tabungan " + acct["rek"])
            self.sav_tx(acct, day, "CDP", credit=dep["nominal"], tob="O", note="Pencairan deposito " + dep["rek"])
        else:
            self.dep_tx(dep, day, "PCR", pencairan=dep["nominal"], note="Pencairan deposito jatuh tempo")
            self.post(day, dep["office"], KAS, credit=dep["nominal"])
            self.cash[dep["office"]] -= dep["nominal"]
        dep["status"] = "C"
        dep["cair"] = day

    def schedule_next(self, loan):
        loan["k"] += 1
        due = self.next_workday(add_months(loan["base"], loan["k"]))
        if due <= self.end:
            self.due.setdefault(due, []).append((loan, loan["version"]))

    def interest(self, loan):
        if loan["cara"] == "01":
            base = loan["plafond"]
        else:
            base = loan["balance"]
        return round_to(base * loan["rate"] / 1200.0, 100)

    def receive(self, loan, day, code, principal, bunga, note):
        """Books a repayment, from the borrower's savings when asked and covered, else in cash."""
        total = principal + bunga
        acct = self.savings_of(loan["cust"])
        if loan["cust"]["kind"] == "L":
            self.kredit_tx(loan, day, code, credit=principal, bunga=bunga, tob="O", note=note)
            self.giro[HEAD_OFFICE]["pending"] = self.giro[HEAD_OFFICE].get("pending", 0) + total
            self.post(day, HEAD_OFFICE, GIRO_AKTIVA, debit=total)
        elif acct is not None and acct["balance"] >= total + 50000 and self.rng.random() < 0.25:
            self.sav_tx(acct, day, "AGK", debit=total, tob="O", note="Autodebet angsuran " + loan["rek"])
            self.kredit_tx(loan, day, code, credit=principal, bunga=bunga, tob="O", note=note)
        else:
            self.kredit_tx(loan, day, code, credit=principal, bunga=bunga, note=note)
            self.post(day, loan["office"], KAS, debit=total)
            self.cash[loan["office"]] += total
        loan["balance"] -= principal
        if loan["balance"] <= 0:
            loan["balance"] = 0
            loan["status"] = "L"
            loan["lunas"] = day

    def instalment(self, loan, day):
        pay_prob = {1: 0.985, 2: 0.6, 3: 0.35, 4: 0.2, 5: 0.05}[loan["kolek"]]
        if self.rng.random() < pay_prob:
            principal = min(loan["sched"], loan["balance"])
            if loan["k"] >= loan["tenor"]:
                principal = loan["balance"]
            self.receive(loan, day, "ANG", principal, self.interest(loan), "Angsuran ke-%d" % loan["k"])
        if loan["status"] == "A":
            self.schedule_next(loan)

    def disburse(self, loan, day, amount=None, code="REA"):
        amount = loan["plafond"] if amount is None else amount
        acct = self.savings_of(loan["cust"])
        note = "Realisasi kredit" if code == "REA" else "Pencairan suplesi kredit"
        if amount >= 100e6 and acct is not None:
            self.kredit_tx(loan, day, code, debit=amount, tob="O", note=note)
            self.sav_tx(acct, day, "PKR", credit=amount, tob="O", note="Pencairan kredit " + loan["rek"])
            # the proceeds go on to the supplier or seller within a few days
            spend_day = self.next_workday(day + DAY * self.rng.randint(1, 6))
            self.spending.setdefault(spend_day, []).append((acct, round_to(amount * self.rng.uniform(0.8, 0.97), 1e5)))
        else:
            self.kredit_tx(loan, day, code, debit=amount, note=note)
            self.post(day, loan["office"], KAS, credit=amount)
            self.cash[loan["office"]] -= amount
        loan["balance"] += amount
        if code == "REA":
            loan["status"] = "A"
            self.schedule_next(loan)

    def pick_candidate(self, day, min_age):
        """A sound, untouched loan old enough for a top-up or an early repayment."""

        def fits(l):
            return (l["status"] == "A" and not l["troubled"] and not l["reserved"] and l["kolek"] == 1
                    and l["balance"] > 0 and l["product"] not in ("KAB01", "KPR01")
                    and l["real"] <= day - DAY * min_age)

        for _ in range(300):
            loan = self.rng.choice(self.loans)
            if fits(loan):
                return loan
        pool = [l for l in self.loans if fits(l)]
        return self.rng.choice(pool) if pool else None

    def topup(self, day):
        loan = self.pick_candidate(day, 180)
        if loan is None:
            return
        old_plafond = loan["plafond"]
        new_plafond = round_to(old_plafond * self.rng.uniform(1.25, 2.0), 1e6)
        amount = new_plafond - loan["balance"]
        loan["plafond"] = new_plafond
        self.out.add("kredit_plafond_hist",
                     ("no_rekening", "tgl_perubahan", "jenis_perubahan", "plafond_lama", "plafond_baru", "keterangan"),
                     (loan["rek"], day, "S", Money(old_plafond), Money(new_plafond), "Suplesi (top up) kredit"))
        self.disburse(loan, day, amount, "SUP")
        loan["tenor"] = self.rng.choice(KREDIT_PRODUK[loan["product"]][7])
        loan["base"] = day
        loan["k"] = 0
        loan["version"] += 1
        loan["maturity"] = add_months(day, loan["tenor"])
        loan["sched"] = round_to(new_plafond / loan["tenor"], 1000)
        loan["reserved"] = True  # no second top-up or early repayment in the same run
        self.schedule_next(loan)

    def payoff(self, day):
        loan = self.pick_candidate(day, 90)
        if loan is None:
            return
        self.receive(loan, day, "PLN", loan["balance"], self.interest(loan), "Pelunasan kredit")
        loan["version"] += 1

    def close_bad_loan(self, loan, day, kind):
        amount = loan["balance"]
        note = "Hapus buku kredit macet" if kind == "HBK" else "Pengambilalihan agunan"
        self.kredit_tx(loan, day, kind, credit=amount, tob="O", note=note)
        loan["balance"] = 0
        loan["status"] = "H" if kind == "HBK" else "L"
        loan["lunas"] = day
        loan["version"] += 1

    def month_end(self, day):
        for acct in self.savings:
            if acct["open"] > day or acct["balance"] <= 0:
                continue
            infix, rate, fee, gl = TABUNGAN_PRODUK[acct["product"]]
            if acct["balance"] >= 1e6:
                bunga = round_to(acct["balance"] * rate / 1200.0, 100) if acct["balance"] * rate / 1200.0 >= 50 else 0
                if bunga:
                    self.sav_tx(acct, day, "BNG", credit=bunga, tob="O", note="Bunga tabungan")
                    if acct["balance"] > 7.5e6 and not acct["bank"]:
                        tax = round_to(bunga * 0.2, 100)
                        self.sav_tx(acct, day, "PJK", debit=tax, tob="O", note="Pajak bunga tabungan")
                        self.post(day, acct["office"], KWJ_PAJAK, credit=tax)
            if fee and acct["balance"] > fee:
                self.sav_tx(acct, day, "ADM", debit=fee, tob="O", note="Biaya administrasi bulanan")
        for p in self.placements.values():
            rate = {"10": 0.5, "20": 2.0, "30": 5.5}[p["kind"]]
            bunga = round_to(p["balance"] * rate / 1200.0 * 0.8, 100)
            self.aba_tx(p, day, "BNG", debit=bunga, note="Bunga penempatan (neto pajak)")
        for office in OFFICES:
            dep = round_to(self.opening.get((office, ASET_TETAP), 0) * 0.004, 1000)
            self.post(day, office, ASET_TETAP, credit=dep)
            # salaries and running costs of the month
            cost = round_to((95e6 if office == HEAD_OFFICE else 40e6) * self.scale * self.rng.uniform(0.9, 1.1), 1e5)
            self.pay_from_giro(office, day, cost, "Pembayaran gaji dan biaya operasional")

    def pay_tax(self, day):
        for office in OFFICES:
            owed = self.ledger_running(office, KWJ_PAJAK)
            if owed > 0:
                self.post(day, office, KWJ_PAJAK, debit=owed)
                self.pay_from_giro(office, day, owed, "Setoran pajak bunga simpanan")

    def ledger_running(self, office, account):
        total = self.opening.get((office, account), 0)
        for book in self.postings.values():
            cell = book.get((office, account))
            if cell:
                total += cell[1] - cell[0] if account not in DEBIT_NORMAL else cell[0] - cell[1]
        return total

    def pay_from_giro(self, office, day, amount, note):
        giro = self.giro[office]
        self.aba_tx(giro, day, "TAR", credit=amount, note=note)

    def manage_cash(self, day):
        for office in OFFICES:
            giro = self.giro[office]
            pending = giro.pop("pending", 0)
            if pending > 0:
                self.aba_tx(giro, day, "SET", debit=pending, note="Transfer masuk nasabah (kliring)", ledger=False)
            elif pending < 0:
                self.aba_tx(giro, day, "TAR", credit=-pending, note="Transfer keluar nasabah (kliring)",
                            ledger=False)
            low, mid, high = self.cash_band(office)
            cash = self.cash[office]
            if cash > high:
                amount = round_to(cash - mid, 1e6)
                self.aba_tx(giro, day, "SET", debit=amount, note="Setoran kas ke giro")
                self.post(day, office, KAS, credit=amount)
                self.cash[office] -= amount
            elif cash < low:
                amount = round_to(mid - cash, 1e6)
                self.aba_tx(giro, day, "TAR", credit=amount, note="Penarikan giro untuk kas")
                self.post(day, office, KAS, debit=amount)
                self.cash[office] += amount
            floor = 150e6 * self.scale
            ceiling = 1200e6 * self.scale
            # the head office's savings at other banks feed and absorb the offices' current accounts
            source = max(self.sweep_sources, key=lambda p: p["balance"])
            if giro["balance"] < floor:
                amount = round_to(500e6 * self.scale - giro["balance"], 1e6)
                self.aba_tx(source, day, "TAR", credit=amount, note="Pemindahan dana ke giro kantor " + office)
                self.aba_tx(giro, day, "SET", debit=amount, note="Pemindahan dana dari tabungan kantor pusat")
            elif giro["balance"] > ceiling:
                amount = round_to(giro["balance"] - 800e6 * self.scale, 1e6)
                self.aba_tx(giro, day, "TAR", credit=amount, note="Pemindahan kelebihan dana ke tabungan")
                self.aba_tx(source, day, "SET", debit=amount, note="Pemindahan dana dari giro kantor " + office)

    def daily_stock(self, day):
        rng = self.rng
        for office in OFFICES:
            n_acct = sum(1 for _ in range(max(1, int(self.scale))) if rng.random() < 0.12)
            self.stock_move(day, office, "1", "P", n_acct, "Penggantian buku tabungan penuh")
            if rng.random() < 0.05:
                self.stock_move(day, office, "1", "R", rng.randint(1, 2), "Salah cetak buku tabungan")
            if rng.random() < 0.015:
                self.stock_move(day, office, "2", "R", 1, "Bilyet rusak saat pencetakan")
            for kind, low, batch in (("1", 100, 300), ("2", 40, 100)):
                if self.stock.get((office, kind), 0) < low * max(1, self.scale):
                    self.stock_move(day, office, kind, "T", round_to(batch * max(1, self.scale), 10),
                                    "Penerimaan stok dari percetakan")

    def focus_stock(self, day):
        self.stock_move(day, "002", "1", "R", 1, "Buku tabungan rusak terkena air")
        self.stock_move(self.focus_days[-1], "003", "1", "H", 1, "Buku tabungan kosong hilang, berita acara")

    # --- output -----------------------------------------------------------------

    def write_snapshots(self):
        """Loan book at each weekly closing (Friday) and month end from --nominatif-from to --end."""
        days = []
        d = self.a.nominatif_from
        while d <= self.end:
            nxt = d + DAY
            if d.weekday() == 4 or nxt.month != d.month or d == self.end:
                days.append(d)
            d = nxt
        rows = {}
        for r in self.out.tables.get("kredit_transaksi", ((), []))[1]:
            rows.setdefault(r[0], []).append((r[1], r[3].value - r[4].value))
        kolek_rows = {}
        for r in self.out.tables.get("kredit_kolek_hist", ((), []))[1]:
            kolek_rows.setdefault(r[0], []).append((r[1], r[3]))
        plafond_rows = {}
        for r in self.out.tables.get("kredit_plafond_hist", ((), []))[1]:
            plafond_rows.setdefault(r[0], []).append((r[1], r[4].value))
        for loan in self.loans:
            tx = sorted(rows.get(loan["rek"], []), key=lambda t: t[0])
            ko = sorted(kolek_rows.get(loan["rek"], []), key=lambda t: t[0])
            pl = sorted(plafond_rows.get(loan["rek"], []), key=lambda t: t[0])
            bal = 0
            ti = 0
            kolek = 1
            ki = 0
            plafond = 0
            pi = 0
            for day in days:
                while ti < len(tx) and tx[ti][0] <= day:
                    bal += tx[ti][1]
                    ti += 1
                while ki < len(ko) and ko[ki][0] <= day:
                    kolek = ko[ki][1]
                    ki += 1
                while pi < len(pl) and pl[pi][0] <= day:
                    plafond = pl[pi][1]
                    pi += 1
                if loan["real"] > day or (loan["lunas"] is not None and loan["lunas"] <= day) or bal <= 0:
                    continue
                tenor = loan["tenor"]
                self.out.add("kredit_nominatif",
                             ("tgl_laporan", "no_rekening", "nasabah_id", "kode_kantor", "kode_produk",
                              "golongan_pihak", "tgl_realisasi", "tgl_jatuh_tempo", "jangka_waktu", "plafond",
                              "baki_debet", "kolektibilitas"),
                             (day, loan["rek"], loan["cust"]["id"], loan["office"], loan["product"],
                              "B" if loan["cust"]["kind"] == "L" else "N", loan["real"], loan["maturity"], tenor,
                              Money(plafond), Money(bal), kolek))

    def write_ledger(self):
        accounts = {}
        for key in self.opening:
            accounts[key] = True
        for book in self.postings.values():
            for key in book:
                accounts[key] = True
        for office in OFFICES:
            accounts[(office, RAK_AKTIVA)] = True
            accounts[(office, RAK_PASIVA)] = True
        accounts[(HEAD_OFFICE, LABA_BERJALAN)] = True
        keys = sorted(accounts)
        balance = {k: self.opening.get(k, 0) for k in keys}
        self.compute_rak_and_result(balance)
        used = {k: balance[k] != 0 for k in keys}
        for day in self.workdays:
            book = self.postings.get(day, {})
            before = dict(balance)
            for key, (deb, cre) in book.items():
                if key[1] in DEBIT_NORMAL:
                    balance[key] += deb - cre
                else:
                    balance[key] += cre - deb
            self.compute_rak_and_result(balance)
            for key in keys:
                if balance[key] != 0:
                    used[key] = True
            for key in keys:
                if not used[key]:
                    continue
                deb, cre = book.get(key, (0, 0))
                if key[1] in (RAK_AKTIVA, RAK_PASIVA, LABA_BERJALAN):
                    # balancing items: the day's change is their only movement
                    change = balance[key] - before[key]
                    if key[1] in DEBIT_NORMAL:
                        deb, cre = (change, 0) if change >= 0 else (0, -change)
                    else:
                        deb, cre = (0, change) if change >= 0 else (-change, 0)
                self.out.add("saldo_perkiraan_harian",
                             ("tanggal", "kode_kantor", "kode_perk", "saldo_awal", "mutasi_debet", "mutasi_kredit",
                              "saldo_akhir"),
                             (day, key[0], key[1], Money(before[key]), Money(deb), Money(cre), Money(balance[key])))

    def compute_rak_and_result(self, balance):
        net_total = 0
        for office in OFFICES:
            if office == HEAD_OFFICE:
                continue
            assets = sum(balance.get((office, a), 0) for a in ASSET_ACCOUNTS if a != RAK_AKTIVA)
            liabilities = sum(balance.get((office, a), 0) for a in LIABILITY_ACCOUNTS if a != RAK_PASIVA)
            x = assets - liabilities
            balance[(office, RAK_PASIVA)] = x if x > 0 else 0
            balance[(office, RAK_AKTIVA)] = -x if x < 0 else 0
            net_total += x
        balance[(HEAD_OFFICE, RAK_AKTIVA)] = net_total if net_total > 0 else 0
        balance[(HEAD_OFFICE, RAK_PASIVA)] = -net_total if net_total < 0 else 0
        h = HEAD_OFFICE
        assets = sum(balance.get((h, a), 0) for a in ASSET_ACCOUNTS)
        liabilities = sum(balance.get((h, a), 0) for a in LIABILITY_ACCOUNTS)
        equity = sum(balance.get((h, a), 0) for a in EQUITY_ACCOUNTS if a != LABA_BERJALAN)
        balance[(h, LABA_BERJALAN)] = assets - liabilities - equity

    def write_masters(self):
        out = self.out
        for c in self.customers:
            out.add("nasabah",
                    ("NASABAH_ID", "NAMA_NASABAH", "jenis_nasabah", "jenis_id", "no_id", "tempat_lahir", "tgl_lahir",
                     "jenis_kelamin", "nama_ibu_kandung", "alamat", "kelurahan", "kecamatan", "kota", "kode_pos",
                     "telepon", "pekerjaan", "npwp", "sandi_bank", "kode_kantor", "tgl_register", "status_aktif"),
                    (c["id"], c["name"], c["kind"], c["jenis_id"], c["no_id"], c["tempat_lahir"], c["tgl_lahir"],
                     c["jk"], c["ibu"], c["alamat"], c["kelurahan"], c["kecamatan"], "Klaten",
                     KODE_POS[c["office"]], c["telepon"], c["pekerjaan"], c["npwp"], c.get("sandi_bank"),
                     c["office"], c["reg"], "A"))
        for a in self.savings:
            out.add("tabungan",
                    ("no_rekening", "nasabah_id", "kode_kantor", "kode_produk", "tgl_buka", "saldo_akhir",
                     "status_aktif", "tgl_tutup"),
                    (a["rek"], a["cust"]["id"], a["office"], a["product"], a["open"], Money(a["balance"]), "A", None))
        for d in self.deposits:
            if d["reg"] > self.end:
                continue
            out.add("deposito",
                    ("no_rekening", "nasabah_id", "kode_kantor", "kode_produk", "no_bilyet", "tgl_registrasi",
                     "jangka_waktu", "tgl_jatuh_tempo", "nominal", "suku_bunga", "aro", "status_aktif", "tgl_cair"),
                    (d["rek"], d["cust"]["id"], d["office"], d["product"], d["bilyet"], d["reg"], d["months"],
                     d["maturity"], Money(d["nominal"]), float(d["rate"]), "Y" if d["aro"] else "T", d["status"],
                     d["cair"]))
        for loan in self.loans:
            if loan["status"] == "P":
                continue  # disbursement date lies beyond the simulated range
            c = loan["cust"]
            out.add("kredit",
                    ("no_rekening", "nasabah_id", "kode_kantor", "kode_produk", "kode_kelompok", "tgl_realisasi",
                     "jangka_waktu", "tgl_jatuh_tempo", "plafond", "suku_bunga", "angsuran_pokok",
                     "pokok_saldo_akhir", "kolektibilitas", "status_aktif", "tgl_lunas", "tujuan_penggunaan",
                     "kode_ao"),
                    (loan["rek"], c["id"], loan["office"], loan["product"], loan["kelompok"], loan["real"],
                     loan["tenor"], loan["maturity"], Money(loan["plafond"]), float(loan["rate"]),
                     Money(loan["sched"]), Money(loan["balance"]), loan["kolek"], loan["status"], loan["lunas"],
                     TUJUAN[loan["product"]], "AO%s%d" % (loan["office"], 1 + sum(map(ord, loan["rek"])) % 3)))
            out.add("zotra_f0600_kredit",
                    ("no_rekening", "nasabah_id", "sandi_kantor", "jenis", "jenis_debitur", "sektor_ekonomi",
                     "kategori_usaha", "suku_bunga_persentase", "suku_bunga_cara_hitung", "plafon_awal",
                     "plafon_efektif", "jangka_waktu_mulai", "jangka_waktu_jatuh_tempo", "kolektibilitas",
                     "baki_debet", "tgl_update"),
                    (loan["rek"], c["id"], loan["office"], loan["jenis"], loan["jenis_debitur"], loan["sektor"],
                     loan["kategori"], float(loan["rate"]), loan["cara"], Money(loan["plafond_awal"]),
                     Money(loan["plafond"]), loan["real"], loan["maturity"], str(loan["kolek"]),
                     Money(loan["balance"]), self.end))
        for p in self.placements.values():
            out.add("penempatan_bank",
                    ("no_rekening_bank", "nasabah_id", "nama_rekening", "sandi_bank", "lokasi_bank",
                     "jenis_penempatan", "kode_kantor", "kode_perk", "tgl_buka", "tgl_jatuh_tempo", "suku_bunga",
                     "status_aktif", "tgl_tutup"),
                    (p["rek"], p["bank"]["id"], "PT BPR Tirta Makmur Sejahtera", p["bank"]["sandi_bank"], p["lokasi"],
                     p["kind"], p["office"], p["gl"], p["opened"], p["maturity"],
                     {"10": 0.5, "20": 2.0, "30": 5.5}[p["kind"]], "A", None))

    def write(self, out):
        a = self.a
        out.write("-- Customers, accounts and history of the demo bank, written by generate_bulk.py\n")
        out.write("-- (--customers %d --seed %d --migration %s --end %s --focus-start %s --focus-end %s).\n"
                  % (a.customers, a.seed, a.migration, a.end, a.focus_start, a.focus_end))
        out.write("-- Regenerate instead of editing by hand.\n\n")
        out.write("SET NAMES utf8mb4;\n")
        out.write("SET autocommit = 0;\n")
        if not a.no_truncate:
            # DELETE rather than TRUNCATE: no DDL, so loading into fresh tables stays fast
            for t in GENERATED_TABLES:
                out.write("DELETE FROM %s;\n" % t)
        self.out.write(out, GENERATED_TABLES)
        out.write("COMMIT;\nSET autocommit = 1;\n")


def parse_date(text):
    return dt.date.fromisoformat(text)


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--customers", type=int, default=400, help="number of customers (default 400)")
    p.add_argument("--loans", type=int, default=None, help="number of loans (default 0.95 per customer)")
    p.add_argument("--seed", type=int, default=20261204, help="random seed (default 20261204)")
    p.add_argument("--migration", type=parse_date, default=dt.date(2026, 6, 30),
                   help="go-live day with migrated balances (default 2026-06-30)")
    p.add_argument("--end", type=parse_date, default=dt.date(2026, 12, 15),
                   help="last closed day (default 2026-12-15)")
    p.add_argument("--focus-start", type=parse_date, default=dt.date(2026, 12, 5),
                   help="first day of the week that must fill every report (default 2026-12-05)")
    p.add_argument("--focus-end", type=parse_date, default=dt.date(2026, 12, 11),
                   help="last day of that week (default 2026-12-11)")
    p.add_argument("--nominatif-from", type=parse_date, default=dt.date(2026, 10, 1),
                   help="first day of the loan-book snapshots (default 2026-10-01)")
    p.add_argument("--no-truncate", action="store_true", help="do not empty the generated tables first")
    p.add_argument("-o", "--output", default="-", help="output file (default standard output)")
    args = p.parse_args(argv)
    if args.customers < 20:
        p.error("--customers must be at least 20")
    if not (args.migration < args.focus_start <= args.focus_end <= args.end):
        p.error("dates must satisfy migration < focus-start <= focus-end <= end")
    gen = Generator(args)
    gen.run()
    if args.output == "-":
        gen.write(sys.stdout)
    else:
        with open(args.output, "w", encoding="utf-8", newline="\n") as f:
            gen.write(f)


if __name__ == "__main__":
    main()
