-- Core-banking tables of the demo bank: users, offices, calendar, chart of
-- accounts, customers, loans, savings, time deposits, placements with other
-- banks, daily ledger balances and the stock of passbooks and certificates.
--
-- In a real installation these tables belong to the core-banking system and
-- already exist; this script builds a small but complete stand-in so that the
-- reporting program and its import views run end to end.  It drops and
-- recreates every table: never run it against a production schema.
--
-- Amounts are DECIMAL, as a ledger keeps them; the report tables store
-- floating-point values and the import views convert.

SET NAMES utf8mb4;

-- ---------------------------------------------------------------------------
-- Users and company
-- ---------------------------------------------------------------------------

DROP TABLE IF EXISTS `user`;
CREATE TABLE `user` (
    user_id             INT           NOT NULL AUTO_INCREMENT,
    `user`              VARCHAR(30)   NOT NULL,
    `password`          VARCHAR(32)   NOT NULL COMMENT 'MD5 hex of the password',
    nama                VARCHAR(100)  NOT NULL,
    `level`             TINYINT       NOT NULL DEFAULT 2 COMMENT '1 = administrator',
    kd_cabang           CHAR(4)       NOT NULL COMMENT 'app_kode_kantor.kode_kantor of the home office',
    flg_block           CHAR(1)       NOT NULL DEFAULT 'N',
    tgl_expired         DATE          NULL,
    user_id_induk       INT           NULL COMMENT 'supervisor',
    reg_id_gcm          VARCHAR(255)  NULL COMMENT 'mobile messaging id',
    email               VARCHAR(100)  NULL,
    kode_perk_kas       VARCHAR(20)   NULL COMMENT 'teller cash account',
    kode_perk_kas_utama VARCHAR(20)   NULL COMMENT 'vault cash account',
    user_code           TINYINT       NOT NULL DEFAULT 1 COMMENT '1 back office, 2 teller, 3 supervisor',
    group_menu          VARCHAR(20)   NULL,
    flag                TINYINT       NOT NULL DEFAULT 0 COMMENT '1 while logged in',
    ip_address          VARCHAR(50)   NULL,
    penerimaan          DECIMAL(18,2) NOT NULL DEFAULT 0 COMMENT 'cash receipt limit',
    pengeluaran         DECIMAL(18,2) NOT NULL DEFAULT 0 COMMENT 'cash payment limit',
    penerimaan_ob       DECIMAL(18,2) NOT NULL DEFAULT 0 COMMENT 'transfer receipt limit',
    pengeluaran_ob      DECIMAL(18,2) NOT NULL DEFAULT 0 COMMENT 'transfer payment limit',
    tgl_register        DATE          NULL,
    PRIMARY KEY (user_id),
    UNIQUE KEY uk_user_user (`user`)
) ENGINE=InnoDB;

DROP TABLE IF EXISTS user_password;
CREATE TABLE user_password (
    id          INT          NOT NULL AUTO_INCREMENT,
    `user`      VARCHAR(30)  NOT NULL,
    `password`  VARCHAR(32)  NOT NULL COMMENT 'MD5 hex',
    tgl_ganti   DATE         NULL COMMENT 'when the password was set',
    tgl_expired DATE         NOT NULL,
    PRIMARY KEY (id),
    KEY ix_user_password_user (`user`, tgl_expired)
) ENGINE=InnoDB;

DROP TABLE IF EXISTS setup;
CREATE TABLE setup (
    id            INT          NOT NULL,
    nama          VARCHAR(100) NOT NULL,
    alamat        VARCHAR(150) NULL,
    kota          VARCHAR(50)  NULL,
    propinsi      VARCHAR(50)  NULL,
    kode_pos      VARCHAR(10)  NULL,
    telp          VARCHAR(30)  NULL,
    fax           VARCHAR(30)  NULL,
    email         VARCHAR(100) NULL,
    npwp          VARCHAR(25)  NULL,
    sandi_ljk     VARCHAR(6)   NULL COMMENT 'institution code at the regulator',
    nama_pimpinan VARCHAR(100) NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB;

-- Offices.  kode_cabang names the branch an office belongs to (a branch is its
-- own branch); sandi_cabang is the office code used in regulatory reports.
DROP TABLE IF EXISTS app_kode_kantor;
CREATE TABLE app_kode_kantor (
    kode_kantor   CHAR(4)     NOT NULL,
    kode_cabang   CHAR(4)     NOT NULL,
    sandi_cabang  CHAR(3)     NOT NULL,
    nama_kantor   VARCHAR(40) NOT NULL,
    jenis_kantor  CHAR(1)     NOT NULL DEFAULT 'C' COMMENT 'P head office, C branch, K cash office',
    alamat        VARCHAR(150) NULL,
    kota          VARCHAR(50)  NULL,
    telp          VARCHAR(30)  NULL,
    nama_database VARCHAR(64)  NULL COMMENT 'schema of the office when offices run separate schemas',
    PRIMARY KEY (kode_kantor),
    KEY ix_app_kode_kantor_cabang (kode_cabang)
) ENGINE=InnoDB;

DROP TABLE IF EXISTS hari_libur;
CREATE TABLE hari_libur (
    tgl        DATE         NOT NULL,
    keterangan VARCHAR(100) NOT NULL,
    PRIMARY KEY (tgl)
) ENGINE=InnoDB;

-- System dates keyed by kind; 'TGL_KIVU' is the last closed weekly report date.
DROP TABLE IF EXISTS sistem;
CREATE TABLE sistem (
    jenis      VARCHAR(30)  NOT NULL,
    tanggal    DATE         NULL,
    keterangan VARCHAR(100) NULL,
    PRIMARY KEY (jenis)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- General ledger
-- ---------------------------------------------------------------------------

-- Chart of accounts.  pos_kivu maps a detail account to the balance-sheet
-- item that the weekly liquidity reports need (KAS, TABUNGAN, ...).
DROP TABLE IF EXISTS perkiraan;
CREATE TABLE perkiraan (
    kode_perk  VARCHAR(20)  NOT NULL,
    nama_perk  VARCHAR(100) NOT NULL,
    kode_induk VARCHAR(20)  NULL,
    `level`    TINYINT      NOT NULL DEFAULT 1,
    type_perk  CHAR(1)      NOT NULL DEFAULT 'D' COMMENT 'G group, D detail',
    dk         CHAR(1)      NOT NULL COMMENT 'normal balance: D debit, K credit',
    pos_kivu   VARCHAR(20)  NULL,
    flag_aktif CHAR(1)      NOT NULL DEFAULT 'Y',
    PRIMARY KEY (kode_perk),
    KEY ix_perkiraan_pos (pos_kivu)
) ENGINE=InnoDB;

-- End-of-day balance per office and detail account, written for every
-- working day.  Balances are on the account's normal side.
DROP TABLE IF EXISTS saldo_perkiraan_harian;
CREATE TABLE saldo_perkiraan_harian (
    tanggal       DATE          NOT NULL,
    kode_kantor   CHAR(4)       NOT NULL,
    kode_perk     VARCHAR(20)   NOT NULL,
    saldo_awal    DECIMAL(18,2) NOT NULL DEFAULT 0,
    mutasi_debet  DECIMAL(18,2) NOT NULL DEFAULT 0,
    mutasi_kredit DECIMAL(18,2) NOT NULL DEFAULT 0,
    saldo_akhir   DECIMAL(18,2) NOT NULL DEFAULT 0,
    PRIMARY KEY (tanggal, kode_kantor, kode_perk),
    KEY ix_saldo_perk_kantor_tgl (kode_perk, kode_kantor, tanggal)
) ENGINE=InnoDB;

-- Transaction codes per module (TAB savings, DEP deposits, KRD loans,
-- ABA placements).  dana_nasabah = 1 marks a customer's own money moving in
-- or out (deposits, withdrawals, transfers), as opposed to interest, fees,
-- loan bookings and moves between a customer's own accounts.
DROP TABLE IF EXISTS kode_transaksi;
CREATE TABLE kode_transaksi (
    modul        CHAR(3)     NOT NULL,
    kode_trans   CHAR(3)     NOT NULL,
    nama_trans   VARCHAR(60) NOT NULL,
    arus         CHAR(1)     NOT NULL COMMENT 'M into the account, K out of it',
    dana_nasabah TINYINT     NOT NULL DEFAULT 0,
    PRIMARY KEY (modul, kode_trans)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Customers
-- ---------------------------------------------------------------------------

DROP TABLE IF EXISTS nasabah;
CREATE TABLE nasabah (
    NASABAH_ID       VARCHAR(20)  NOT NULL,
    NAMA_NASABAH     VARCHAR(100) NOT NULL,
    jenis_nasabah    CHAR(1)      NOT NULL DEFAULT 'P' COMMENT 'P person, B business, L bank',
    jenis_id         CHAR(1)      NOT NULL DEFAULT '1' COMMENT '1 KTP, 2 SIM, 3 passport, 4 NPWP, 5 deed',
    no_id            VARCHAR(30)  NULL,
    tempat_lahir     VARCHAR(50)  NULL,
    tgl_lahir        DATE         NULL,
    jenis_kelamin    CHAR(1)      NULL,
    nama_ibu_kandung VARCHAR(100) NULL,
    alamat           VARCHAR(150) NULL,
    kelurahan        VARCHAR(50)  NULL,
    kecamatan        VARCHAR(50)  NULL,
    kota             VARCHAR(50)  NULL,
    kode_pos         VARCHAR(10)  NULL,
    telepon          VARCHAR(30)  NULL,
    pekerjaan        VARCHAR(50)  NULL,
    npwp             VARCHAR(25)  NULL,
    sandi_bank       VARCHAR(6)   NULL COMMENT 'bank code when the customer is a bank',
    kode_kantor      CHAR(4)      NOT NULL,
    tgl_register     DATE         NOT NULL,
    status_aktif     CHAR(1)      NOT NULL DEFAULT 'A',
    PRIMARY KEY (NASABAH_ID),
    KEY ix_nasabah_nama (NAMA_NASABAH),
    KEY ix_nasabah_no_id (no_id)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Loans
-- ---------------------------------------------------------------------------

DROP TABLE IF EXISTS kredit_produk;
CREATE TABLE kredit_produk (
    kode_produk   VARCHAR(5)   NOT NULL,
    nama_produk   VARCHAR(60)  NOT NULL,
    kode_kelompok VARCHAR(4)   NOT NULL COMMENT 'credit group code in reports',
    jenis_kredit  VARCHAR(2)   NOT NULL COMMENT 'regulatory kind of credit',
    cara_hitung   CHAR(2)      NOT NULL COMMENT 'interest method code',
    suku_bunga    DECIMAL(7,4) NOT NULL COMMENT 'default rate, percent a year',
    kode_perk     VARCHAR(20)  NOT NULL COMMENT 'ledger account of the outstanding principal',
    PRIMARY KEY (kode_produk)
) ENGINE=InnoDB;

-- One row per loan account; pokok_saldo_akhir and kolektibilitas are the
-- values after the last end-of-day run.
DROP TABLE IF EXISTS kredit;
CREATE TABLE kredit (
    no_rekening       VARCHAR(25)   NOT NULL,
    nasabah_id        VARCHAR(20)   NOT NULL,
    kode_kantor       CHAR(4)       NOT NULL,
    kode_produk       VARCHAR(5)    NOT NULL,
    kode_kelompok     VARCHAR(4)    NULL,
    tgl_realisasi     DATE          NOT NULL,
    jangka_waktu      SMALLINT      NOT NULL COMMENT 'months',
    tgl_jatuh_tempo   DATE          NOT NULL,
    plafond           DECIMAL(18,2) NOT NULL COMMENT 'current limit',
    suku_bunga        DECIMAL(7,4)  NOT NULL,
    angsuran_pokok    DECIMAL(18,2) NOT NULL DEFAULT 0 COMMENT 'scheduled monthly principal',
    pokok_saldo_akhir DECIMAL(18,2) NOT NULL DEFAULT 0,
    kolektibilitas    TINYINT       NOT NULL DEFAULT 1 COMMENT '1 current .. 5 loss',
    status_aktif      CHAR(1)       NOT NULL DEFAULT 'A' COMMENT 'A active, L repaid, H written off',
    tgl_lunas         DATE          NULL COMMENT 'repaid or written off on',
    tujuan_penggunaan VARCHAR(100)  NULL,
    kode_ao           VARCHAR(10)   NULL COMMENT 'account officer',
    PRIMARY KEY (no_rekening),
    KEY ix_kredit_nasabah (nasabah_id),
    KEY ix_kredit_realisasi (tgl_realisasi)
) ENGINE=InnoDB;

-- Principal movements: pokok_debet raises the outstanding balance
-- (disbursement, top-up, migrated balance), pokok_kredit lowers it.
DROP TABLE IF EXISTS kredit_transaksi;
CREATE TABLE kredit_transaksi (
    trans_id     BIGINT        NOT NULL AUTO_INCREMENT,
    no_rekening  VARCHAR(25)   NOT NULL,
    tgl_trans    DATE          NOT NULL,
    kode_trans   CHAR(3)       NOT NULL,
    pokok_debet  DECIMAL(18,2) NOT NULL DEFAULT 0,
    pokok_kredit DECIMAL(18,2) NOT NULL DEFAULT 0,
    bunga        DECIMAL(18,2) NOT NULL DEFAULT 0,
    denda        DECIMAL(18,2) NOT NULL DEFAULT 0,
    tob          CHAR(1)       NOT NULL DEFAULT 'T' COMMENT 'T cash, O transfer',
    keterangan   VARCHAR(100)  NULL,
    kode_kantor  CHAR(4)       NOT NULL,
    user_id      INT           NULL,
    PRIMARY KEY (trans_id),
    KEY ix_kredit_trans_rek (no_rekening, tgl_trans),
    KEY ix_kredit_trans_tgl (tgl_trans)
) ENGINE=InnoDB;

-- Limit history: the first row of an account is its disbursement (R),
-- later rows are top-ups (S) or reductions (P).
DROP TABLE IF EXISTS kredit_plafond_hist;
CREATE TABLE kredit_plafond_hist (
    id              BIGINT        NOT NULL AUTO_INCREMENT,
    no_rekening     VARCHAR(25)   NOT NULL,
    tgl_perubahan   DATE          NOT NULL,
    jenis_perubahan CHAR(1)       NOT NULL COMMENT 'R disbursement, S top-up, P reduction',
    plafond_lama    DECIMAL(18,2) NOT NULL DEFAULT 0,
    plafond_baru    DECIMAL(18,2) NOT NULL,
    keterangan      VARCHAR(100)  NULL,
    PRIMARY KEY (id),
    KEY ix_plafond_hist_rek (no_rekening, tgl_perubahan),
    KEY ix_plafond_hist_tgl (tgl_perubahan)
) ENGINE=InnoDB;

-- Collectibility changes; a loan without rows is current (1).
DROP TABLE IF EXISTS kredit_kolek_hist;
CREATE TABLE kredit_kolek_hist (
    id              BIGINT       NOT NULL AUTO_INCREMENT,
    no_rekening     VARCHAR(25)  NOT NULL,
    tgl_perubahan   DATE         NOT NULL,
    kolek_lama      TINYINT      NOT NULL,
    kolek_baru      TINYINT      NOT NULL,
    sebab_perubahan CHAR(2)      NOT NULL COMMENT 'regulatory cause code',
    keterangan      VARCHAR(100) NULL,
    PRIMARY KEY (id),
    KEY ix_kolek_hist_rek (no_rekening, tgl_perubahan),
    KEY ix_kolek_hist_tgl (tgl_perubahan)
) ENGINE=InnoDB;

DROP TABLE IF EXISTS kredit_agunan;
CREATE TABLE kredit_agunan (
    id           BIGINT        NOT NULL AUTO_INCREMENT,
    no_rekening  VARCHAR(25)   NOT NULL,
    jenis_agunan CHAR(3)       NOT NULL COMMENT 'regulatory collateral code',
    nilai_agunan DECIMAL(18,2) NOT NULL DEFAULT 0 COMMENT 'appraised value',
    tgl_taksasi  DATE          NULL,
    keterangan   VARCHAR(150)  NULL,
    PRIMARY KEY (id),
    KEY ix_agunan_rek (no_rekening)
) ENGINE=InnoDB;

-- Regulatory attributes of each loan account as the credit reporting keeps
-- them (codes of the regulator's lists, limits and term).
DROP TABLE IF EXISTS zotra_f0600_kredit;
CREATE TABLE zotra_f0600_kredit (
    no_rekening              VARCHAR(25)   NOT NULL,
    nasabah_id               VARCHAR(20)   NOT NULL,
    sandi_kantor             VARCHAR(3)    NOT NULL,
    jenis                    VARCHAR(2)    NOT NULL COMMENT 'kind of credit',
    jenis_debitur            VARCHAR(3)    NOT NULL,
    sektor_ekonomi           VARCHAR(6)    NOT NULL,
    kategori_usaha           VARCHAR(1)    NOT NULL,
    suku_bunga_persentase    DECIMAL(7,4)  NOT NULL,
    suku_bunga_cara_hitung   CHAR(2)       NOT NULL,
    plafon_awal              DECIMAL(18,2) NOT NULL,
    plafon_efektif           DECIMAL(18,2) NOT NULL,
    jangka_waktu_mulai       DATE          NOT NULL,
    jangka_waktu_jatuh_tempo DATE          NOT NULL,
    kolektibilitas           CHAR(1)       NOT NULL DEFAULT '1',
    baki_debet               DECIMAL(18,2) NOT NULL DEFAULT 0,
    tgl_update               DATE          NULL,
    PRIMARY KEY (no_rekening),
    KEY ix_f0600_nasabah (nasabah_id)
) ENGINE=InnoDB;

-- Loan book as of a report date (written at each weekly and monthly
-- closing): the rows the loan-to-deposit figures are built from.
DROP TABLE IF EXISTS kredit_nominatif;
CREATE TABLE kredit_nominatif (
    tgl_laporan     DATE          NOT NULL,
    no_rekening     VARCHAR(25)   NOT NULL,
    nasabah_id      VARCHAR(20)   NOT NULL,
    kode_kantor     CHAR(4)       NOT NULL,
    kode_produk     VARCHAR(5)    NOT NULL,
    golongan_pihak  CHAR(1)       NOT NULL COMMENT 'B bank, N non-bank',
    tgl_realisasi   DATE          NOT NULL,
    tgl_jatuh_tempo DATE          NOT NULL,
    jangka_waktu    SMALLINT      NOT NULL COMMENT 'months',
    plafond         DECIMAL(18,2) NOT NULL,
    baki_debet      DECIMAL(18,2) NOT NULL,
    kolektibilitas  TINYINT       NOT NULL,
    PRIMARY KEY (tgl_laporan, no_rekening),
    KEY ix_nominatif_rek (no_rekening)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Savings
-- ---------------------------------------------------------------------------

DROP TABLE IF EXISTS tabungan_produk;
CREATE TABLE tabungan_produk (
    kode_produk VARCHAR(5)   NOT NULL,
    nama_produk VARCHAR(60)  NOT NULL,
    jenis_dpk   CHAR(1)      NOT NULL COMMENT 'regulatory kind of funds',
    suku_bunga  DECIMAL(7,4) NOT NULL,
    biaya_admin DECIMAL(18,2) NOT NULL DEFAULT 0 COMMENT 'monthly fee',
    kode_perk   VARCHAR(20)  NOT NULL,
    PRIMARY KEY (kode_produk)
) ENGINE=InnoDB;

DROP TABLE IF EXISTS tabungan;
CREATE TABLE tabungan (
    no_rekening  VARCHAR(25)   NOT NULL,
    nasabah_id   VARCHAR(20)   NOT NULL,
    kode_kantor  CHAR(4)       NOT NULL,
    kode_produk  VARCHAR(5)    NOT NULL,
    tgl_buka     DATE          NOT NULL,
    saldo_akhir  DECIMAL(18,2) NOT NULL DEFAULT 0,
    status_aktif CHAR(1)       NOT NULL DEFAULT 'A' COMMENT 'A open, T closed',
    tgl_tutup    DATE          NULL,
    PRIMARY KEY (no_rekening),
    KEY ix_tabungan_nasabah (nasabah_id)
) ENGINE=InnoDB;

-- mutasi_kredit raises the customer's balance, mutasi_debet lowers it.
DROP TABLE IF EXISTS tabungan_transaksi;
CREATE TABLE tabungan_transaksi (
    trans_id      BIGINT        NOT NULL AUTO_INCREMENT,
    tgl_trans     DATE          NOT NULL,
    no_rekening   VARCHAR(25)   NOT NULL,
    kode_trans    CHAR(3)       NOT NULL,
    mutasi_debet  DECIMAL(18,2) NOT NULL DEFAULT 0,
    mutasi_kredit DECIMAL(18,2) NOT NULL DEFAULT 0,
    tob           CHAR(1)       NOT NULL DEFAULT 'T' COMMENT 'T cash, O transfer',
    keterangan    VARCHAR(100)  NULL,
    kode_kantor   CHAR(4)       NOT NULL,
    user_id       INT           NULL,
    PRIMARY KEY (trans_id),
    KEY ix_tab_trans_tgl (tgl_trans),
    KEY ix_tab_trans_rek (no_rekening, tgl_trans)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Time deposits
-- ---------------------------------------------------------------------------

DROP TABLE IF EXISTS deposito_produk;
CREATE TABLE deposito_produk (
    kode_produk  VARCHAR(5)   NOT NULL,
    nama_produk  VARCHAR(60)  NOT NULL,
    jangka_waktu SMALLINT     NOT NULL COMMENT 'months',
    jenis_dpk    CHAR(1)      NOT NULL,
    suku_bunga   DECIMAL(7,4) NOT NULL,
    kode_perk    VARCHAR(20)  NOT NULL,
    PRIMARY KEY (kode_produk)
) ENGINE=InnoDB;

DROP TABLE IF EXISTS deposito;
CREATE TABLE deposito (
    no_rekening     VARCHAR(25)   NOT NULL,
    nasabah_id      VARCHAR(20)   NOT NULL,
    kode_kantor     CHAR(4)       NOT NULL,
    kode_produk     VARCHAR(5)    NOT NULL,
    no_bilyet       VARCHAR(20)   NULL,
    tgl_registrasi  DATE          NOT NULL,
    jangka_waktu    SMALLINT      NOT NULL,
    tgl_jatuh_tempo DATE          NOT NULL COMMENT 'current maturity (moves on at each roll-over)',
    nominal         DECIMAL(18,2) NOT NULL,
    suku_bunga      DECIMAL(7,4)  NOT NULL,
    aro             CHAR(1)       NOT NULL DEFAULT 'Y' COMMENT 'automatic roll-over',
    status_aktif    CHAR(1)       NOT NULL DEFAULT 'A' COMMENT 'A open, C paid out',
    tgl_cair        DATE          NULL,
    PRIMARY KEY (no_rekening),
    KEY ix_deposito_nasabah (nasabah_id)
) ENGINE=InnoDB;

DROP TABLE IF EXISTS deposito_transaksi;
CREATE TABLE deposito_transaksi (
    trans_id    BIGINT        NOT NULL AUTO_INCREMENT,
    tgl_trans   DATE          NOT NULL,
    no_rekening VARCHAR(25)   NOT NULL,
    kode_trans  CHAR(3)       NOT NULL,
    setoran     DECIMAL(18,2) NOT NULL DEFAULT 0,
    pencairan   DECIMAL(18,2) NOT NULL DEFAULT 0,
    tob         CHAR(1)       NOT NULL DEFAULT 'T',
    keterangan  VARCHAR(100)  NULL,
    kode_kantor CHAR(4)       NOT NULL,
    user_id     INT           NULL,
    PRIMARY KEY (trans_id),
    KEY ix_dep_trans_tgl (tgl_trans),
    KEY ix_dep_trans_rek (no_rekening, tgl_trans)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Placements with other banks (current accounts, savings and time deposits
-- that the bank holds elsewhere)
-- ---------------------------------------------------------------------------

DROP TABLE IF EXISTS penempatan_bank;
CREATE TABLE penempatan_bank (
    no_rekening_bank VARCHAR(25)   NOT NULL,
    nasabah_id       VARCHAR(20)   NOT NULL COMMENT 'the other bank, registered as a customer',
    nama_rekening    VARCHAR(100)  NULL,
    sandi_bank       VARCHAR(6)    NOT NULL,
    lokasi_bank      VARCHAR(4)    NOT NULL COMMENT 'regency or city code',
    jenis_penempatan VARCHAR(2)    NOT NULL COMMENT '10 current account, 20 savings, 30 time deposit',
    kode_kantor      CHAR(4)       NOT NULL,
    kode_perk        VARCHAR(20)   NOT NULL,
    tgl_buka         DATE          NOT NULL,
    tgl_jatuh_tempo  DATE          NULL,
    suku_bunga       DECIMAL(7,4)  NOT NULL DEFAULT 0,
    status_aktif     CHAR(1)       NOT NULL DEFAULT 'A',
    tgl_tutup        DATE          NULL,
    PRIMARY KEY (no_rekening_bank)
) ENGINE=InnoDB;

-- debet raises the placement, kredit lowers it.
DROP TABLE IF EXISTS penempatan_bank_transaksi;
CREATE TABLE penempatan_bank_transaksi (
    trans_id         BIGINT        NOT NULL AUTO_INCREMENT,
    tanggal          DATE          NOT NULL,
    no_rekening_bank VARCHAR(25)   NOT NULL,
    kode_trans       CHAR(3)       NOT NULL,
    debet            DECIMAL(18,2) NOT NULL DEFAULT 0,
    kredit           DECIMAL(18,2) NOT NULL DEFAULT 0,
    keterangan       VARCHAR(100)  NULL,
    kode_kantor      CHAR(4)       NOT NULL,
    PRIMARY KEY (trans_id),
    KEY ix_aba_trans_rek (no_rekening_bank, tanggal),
    KEY ix_aba_trans_tgl (tanggal)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------------------
-- Blank passbooks (jenis_buku 1) and deposit certificates (2) per office
-- ---------------------------------------------------------------------------

DROP TABLE IF EXISTS stok_buku_mutasi;
CREATE TABLE stok_buku_mutasi (
    id            BIGINT       NOT NULL AUTO_INCREMENT,
    tanggal       DATE         NOT NULL,
    kode_kantor   CHAR(4)      NOT NULL,
    jenis_buku    CHAR(1)      NOT NULL,
    jenis_mutasi  CHAR(1)      NOT NULL COMMENT 'T received, P used, R spoilt or misprinted, H lost',
    jumlah        INT          NOT NULL,
    no_seri_awal  VARCHAR(20)  NULL,
    no_seri_akhir VARCHAR(20)  NULL,
    keterangan    VARCHAR(100) NULL,
    PRIMARY KEY (id),
    KEY ix_stok_buku (kode_kantor, jenis_buku, tanggal),
    KEY ix_stok_buku_tgl (tanggal)
) ENGINE=InnoDB;
