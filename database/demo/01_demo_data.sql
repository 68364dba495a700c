-- Master data of the demo bank, PT BPR Tirta Makmur Sejahtera (Klaten): the
-- company row, offices, users, settings, system dates, holidays, chart of
-- accounts, transaction codes and products.  Customers, accounts and their
-- history come from 02_demo_transaksi.sql (written by generate_bulk.py),
-- which relies on the codes defined here.
--
-- Demo period: the last closed report date is 2026-12-04, so the open weekly
-- period is 2026-12-05 .. 2026-12-11.  Every branch closed its books up to
-- 2026-12-15 (so logins start on 2026-12-16) and its month up to 2026-11-30.

SET NAMES utf8mb4;

INSERT INTO setup (id, nama, alamat, kota, propinsi, kode_pos, telp, fax, email, npwp, sandi_ljk, nama_pimpinan) VALUES
(1, 'PT BPR Tirta Makmur Sejahtera', 'Jl. Pemuda No. 128, Klaten Tengah', 'Klaten', 'Jawa Tengah', '57411',
 '(0272) 321456', '(0272) 321457', 'info@bprtirtamakmur.co.id', '01.234.567.8-525.000', '602317', 'Hj. Endang Purwaningsih, S.E.');

INSERT INTO app_kode_kantor (kode_kantor, kode_cabang, sandi_cabang, nama_kantor, jenis_kantor, alamat, kota, telp, nama_database) VALUES
('001', '001', '001', 'Kantor Pusat Klaten', 'P', 'Jl. Pemuda No. 128, Klaten Tengah', 'Klaten', '(0272) 321456', NULL),
('002', '002', '002', 'Kantor Cabang Delanggu', 'C', 'Jl. Raya Solo - Yogyakarta Km 23, Delanggu', 'Klaten', '(0272) 551203', NULL),
('003', '003', '003', 'Kantor Cabang Prambanan', 'C', 'Jl. Raya Prambanan No. 41, Tlogo', 'Klaten', '(0274) 496118', NULL),
('004', '004', '004', 'Kantor Cabang Wedi', 'C', 'Jl. Raya Wedi - Bayat No. 9, Wedi', 'Klaten', '(0272) 3350871', NULL);

-- Passwords are MD5 hex: admin123 and operator123.
INSERT INTO `user` (user_id, `user`, `password`, nama, `level`, kd_cabang, flg_block, tgl_expired, user_id_induk,
                    reg_id_gcm, email, kode_perk_kas, kode_perk_kas_utama, user_code, group_menu, flag, ip_address,
                    penerimaan, pengeluaran, penerimaan_ob, pengeluaran_ob, tgl_register) VALUES
(1, 'admin', MD5('admin123'), 'Administrator Sistem', 1, '001', 'N', '2099-12-31', NULL,
 NULL, 'admin@bprtirtamakmur.co.id', '10102', '10101', 3, 'IT', 0, NULL,
 1000000000.00, 1000000000.00, 1000000000.00, 1000000000.00, '2020-01-02'),
(2, 'operator', MD5('operator123'), 'Sri Wahyuni', 2, '002', 'N', '2099-12-31', 1,
 NULL, 'sri.wahyuni@bprtirtamakmur.co.id', '10102', '10101', 2, 'OPERASIONAL', 0, NULL,
 100000000.00, 50000000.00, 250000000.00, 100000000.00, '2023-03-01');

INSERT INTO user_password (`user`, `password`, tgl_ganti, tgl_expired) VALUES
('admin', MD5('admin123'), '2026-01-05', '2099-12-31'),
('operator', MD5('operator123'), '2026-01-05', '2099-12-31');

INSERT INTO parameter (id, `value`, keterangan) VALUES
('SYS_TANGGAL_TUTUP_TRANSAKSI001', '15/12/2026', 'Tutup harian terakhir Kantor Pusat'),
('SYS_TANGGAL_TUTUP_TRANSAKSI002', '15/12/2026', 'Tutup harian terakhir Cabang Delanggu'),
('SYS_TANGGAL_TUTUP_TRANSAKSI003', '15/12/2026', 'Tutup harian terakhir Cabang Prambanan'),
('SYS_TANGGAL_TUTUP_TRANSAKSI004', '15/12/2026', 'Tutup harian terakhir Cabang Wedi'),
('SYS_TANGGAL_TUTUP_TRANSAKSI_BULANAN001', '30/11/2026', 'Tutup bulanan terakhir Kantor Pusat'),
('SYS_TANGGAL_TUTUP_TRANSAKSI_BULANAN002', '30/11/2026', 'Tutup bulanan terakhir Cabang Delanggu'),
('SYS_TANGGAL_TUTUP_TRANSAKSI_BULANAN003', '30/11/2026', 'Tutup bulanan terakhir Cabang Prambanan'),
('SYS_TANGGAL_TUTUP_TRANSAKSI_BULANAN004', '30/11/2026', 'Tutup bulanan terakhir Cabang Wedi'),
('SYS_AKTIF_TUTUP_TRANSAKSI', 'TIDAK', 'YA: tanggal kerja harus sehari setelah tutup harian'),
('SYS_AKTIF_EOM_OTOMATIS', 'TIDAK', 'YA: tutup bulan harus sudah berjalan'),
('SYS_TRANSAKSI_SABTU', 'YA', 'Sabtu hari kerja'),
('SYS_TRANSAKSI_MINGGU', 'TIDAK', 'Minggu libur'),
('KIVU_KODE_SEKTOR_LJK', '01020101', 'Kode sektor LJK (BPR)'),
('KIVU_KODE_LJK', '602317', 'Sandi LJK bank pelapor'),
('KIVU_JUMLAH_REC_PERFILE', '20', NULL),
('LOCK_SYSTEM', 'TIDAK', NULL),
('LOCK_SYSTEM_MESSAGE', 'Sedang Proses Maintenance Database', NULL),
('CEK_LAST_VERSION_KIVU', 'YA', NULL),
('LAST_VERSION_KIVU', '1.0.0.0', NULL),
('MAX_LIMIT_PC', '2', 'Jumlah aplikasi berjalan per PC'),
('MAX_LIMIT_ROW', '25', NULL),
('OTORISASI_ANDROID', 'TIDAK', NULL);

INSERT INTO sistem (jenis, tanggal, keterangan) VALUES
('TGL_KIVU', '2026-12-04', 'Tanggal laporan mingguan terakhir yang sudah ditutup'),
('TGL_EOD', '2026-12-15', 'Tanggal proses akhir hari terakhir'),
('TGL_EOM', '2026-11-30', 'Tanggal proses akhir bulan terakhir'),
('TGL_MIGRASI', '2026-06-30', 'Saldo awal migrasi sistem inti');

-- National holidays and a joint leave day.  The dates of the feasts that
-- follow the lunar calendars are approximate.
INSERT INTO hari_libur (tgl, keterangan) VALUES
('2026-01-01', 'Tahun Baru 2026 Masehi'),
('2026-01-16', 'Isra Mikraj Nabi Muhammad SAW'),
('2026-02-17', 'Tahun Baru Imlek 2577 Kongzili'),
('2026-03-19', 'Hari Suci Nyepi Tahun Baru Saka 1948'),
('2026-03-20', 'Hari Raya Idul Fitri 1447 Hijriah'),
('2026-03-21', 'Hari Raya Idul Fitri 1447 Hijriah'),
('2026-04-03', 'Wafat Yesus Kristus'),
('2026-05-01', 'Hari Buruh Internasional'),
('2026-05-14', 'Kenaikan Yesus Kristus'),
('2026-05-27', 'Hari Raya Idul Adha 1447 Hijriah'),
('2026-05-31', 'Hari Raya Waisak 2570 BE'),
('2026-06-01', 'Hari Lahir Pancasila'),
('2026-06-16', 'Tahun Baru Islam 1448 Hijriah'),
('2026-08-17', 'Hari Kemerdekaan Republik Indonesia'),
('2026-08-25', 'Maulid Nabi Muhammad SAW'),
('2026-12-24', 'Cuti Bersama Hari Raya Natal'),
('2026-12-25', 'Hari Raya Natal'),
('2027-01-01', 'Tahun Baru 2027 Masehi'),
('2027-01-05', 'Isra Mikraj Nabi Muhammad SAW'),
('2027-02-06', 'Tahun Baru Imlek 2578 Kongzili'),
('2027-03-09', 'Hari Suci Nyepi Tahun Baru Saka 1949'),
('2027-03-10', 'Hari Raya Idul Fitri 1448 Hijriah'),
('2027-03-11', 'Hari Raya Idul Fitri 1448 Hijriah'),
('2027-03-26', 'Wafat Yesus Kristus'),
('2027-05-01', 'Hari Buruh Internasional'),
('2027-05-06', 'Kenaikan Yesus Kristus'),
('2027-05-17', 'Hari Raya Idul Adha 1448 Hijriah'),
('2027-05-20', 'Hari Raya Waisak 2571 BE'),
('2027-06-01', 'Hari Lahir Pancasila'),
('2027-06-06', 'Tahun Baru Islam 1449 Hijriah'),
('2027-08-15', 'Maulid Nabi Muhammad SAW'),
('2027-08-17', 'Hari Kemerdekaan Republik Indonesia'),
('2027-12-25', 'Hari Raya Natal');

INSERT INTO perkiraan (kode_perk, nama_perk, kode_induk, `level`, type_perk, dk, pos_kivu) VALUES
('1', 'ASET', NULL, 1, 'G', 'D', NULL),
('101', 'KAS', '1', 2, 'G', 'D', NULL),
('10101', 'Kas Besar (Khasanah)', '101', 3, 'D', 'D', 'KAS'),
('10102', 'Kas Teller', '101', 3, 'D', 'D', 'KAS'),
('102', 'PENEMPATAN PADA BANK LAIN', '1', 2, 'G', 'D', NULL),
('10201', 'Giro pada Bank Lain', '102', 3, 'D', 'D', 'GIRO_BANK_LAIN'),
('10202', 'Tabungan pada Bank Lain', '102', 3, 'D', 'D', 'TAB_BANK_LAIN'),
('10203', 'Deposito pada Bank Lain', '102', 3, 'D', 'D', 'DEP_PADA_BANK_LAIN'),
('103', 'KREDIT YANG DIBERIKAN', '1', 2, 'G', 'D', NULL),
('10301', 'Kredit kepada Bank Lain', '103', 3, 'D', 'D', 'KRD_BANK_LAIN'),
('10302', 'Kredit kepada Pihak Ketiga Bukan Bank', '103', 3, 'D', 'D', 'KRD_NON_BANK'),
('105', 'ASET TETAP DAN INVENTARIS', '1', 2, 'G', 'D', NULL),
('10501', 'Aset Tetap dan Inventaris (Neto)', '105', 3, 'D', 'D', NULL),
('199', 'RUPA-RUPA ASET', '1', 2, 'G', 'D', NULL),
('19901', 'Rekening Antar Kantor Aktiva', '199', 3, 'D', 'D', NULL),
('2', 'LIABILITAS', NULL, 1, 'G', 'K', NULL),
('201', 'LIABILITAS SEGERA', '2', 2, 'G', 'K', NULL),
('20101', 'Liabilitas Segera - Pajak Bunga Simpanan', '201', 3, 'D', 'K', 'KWJ_SEGERA'),
('20102', 'Liabilitas Segera Lainnya', '201', 3, 'D', 'K', 'KWJ_SEGERA'),
('202', 'SIMPANAN', '2', 2, 'G', 'K', NULL),
('20201', 'Tabungan', '202', 3, 'D', 'K', 'TABUNGAN'),
('20202', 'Deposito Berjangka', '202', 3, 'D', 'K', 'DEPOSITO'),
('203', 'SIMPANAN DARI BANK LAIN', '2', 2, 'G', 'K', NULL),
('20301', 'Tabungan dari Bank Umum', '203', 3, 'D', 'K', 'TAB_BU_LAIN'),
('20302', 'Tabungan dari BPR Lain', '203', 3, 'D', 'K', 'TAB_BPR_LAIN'),
('20303', 'Deposito dari Bank Lain', '203', 3, 'D', 'K', 'DEP_BANK_LAIN'),
('204', 'PINJAMAN YANG DITERIMA', '2', 2, 'G', 'K', NULL),
('20401', 'Pinjaman dari Bank Indonesia', '204', 3, 'D', 'K', 'PINJ_BI'),
('20402', 'Pinjaman dari Bank Lain', '204', 3, 'D', 'K', 'PINJ_BANK_LAIN'),
('20403', 'Pinjaman dari Pihak Ketiga Bukan Bank', '204', 3, 'D', 'K', 'PINJ_NON_BANK'),
('20404', 'Pinjaman Subordinasi', '204', 3, 'D', 'K', 'PINJ_MODAL'),
('299', 'RUPA-RUPA LIABILITAS', '2', 2, 'G', 'K', NULL),
('29901', 'Rekening Antar Kantor Pasiva', '299', 3, 'D', 'K', NULL),
('3', 'EKUITAS', NULL, 1, 'G', 'K', NULL),
('301', 'MODAL DISETOR', '3', 2, 'G', 'K', NULL),
('30101', 'Modal Disetor', '301', 3, 'D', 'K', 'MODAL_INTI'),
('302', 'CADANGAN', '3', 2, 'G', 'K', NULL),
('30201', 'Cadangan Umum', '302', 3, 'D', 'K', 'MODAL_INTI'),
('303', 'LABA RUGI', '3', 2, 'G', 'K', NULL),
('30301', 'Laba Ditahan', '303', 3, 'D', 'K', 'MODAL_INTI'),
('30302', 'Laba Rugi Tahun Berjalan', '303', 3, 'D', 'K', NULL);

INSERT INTO kode_transaksi (modul, kode_trans, nama_trans, arus, dana_nasabah) VALUES
('TAB', 'SAW', 'Saldo Awal Migrasi', 'M', 0),
('TAB', 'SAA', 'Setoran Awal Pembukaan Rekening', 'M', 1),
('TAB', 'STN', 'Setoran Tunai', 'M', 1),
('TAB', 'TRM', 'Transfer Masuk', 'M', 1),
('TAB', 'TTN', 'Penarikan Tunai', 'K', 1),
('TAB', 'TRK', 'Transfer Keluar', 'K', 1),
('TAB', 'BNG', 'Bunga Tabungan', 'M', 0),
('TAB', 'PJK', 'Pajak Bunga Tabungan', 'K', 0),
('TAB', 'ADM', 'Biaya Administrasi', 'K', 0),
('TAB', 'PKR', 'Pencairan Kredit', 'M', 0),
('TAB', 'AGK', 'Autodebet Angsuran Kredit', 'K', 0),
('TAB', 'PDP', 'Pemindahbukuan ke Deposito', 'K', 0),
('TAB', 'CDP', 'Pencairan Deposito ke Tabungan', 'M', 0),
('DEP', 'SAW', 'Saldo Awal Migrasi', 'M', 0),
('DEP', 'STR', 'Setoran Deposito', 'M', 1),
('DEP', 'SPB', 'Setoran Deposito dari Tabungan', 'M', 0),
('DEP', 'PCR', 'Pencairan Deposito', 'K', 1),
('DEP', 'PPB', 'Pencairan Deposito ke Tabungan', 'K', 0),
('KRD', 'SAW', 'Saldo Awal Migrasi', 'M', 0),
('KRD', 'REA', 'Realisasi Kredit', 'M', 0),
('KRD', 'SUP', 'Suplesi (Top Up) Kredit', 'M', 0),
('KRD', 'ANG', 'Angsuran Kredit', 'K', 0),
('KRD', 'PLN', 'Pelunasan Kredit', 'K', 0),
('KRD', 'HBK', 'Hapus Buku Kredit', 'K', 0),
('KRD', 'AYD', 'Pengambilalihan Agunan', 'K', 0),
('ABA', 'SAW', 'Saldo Awal Migrasi', 'M', 0),
('ABA', 'SET', 'Setoran / Penempatan', 'M', 0),
('ABA', 'TAR', 'Penarikan', 'K', 0),
('ABA', 'BNG', 'Bunga Penempatan', 'M', 0),
('ABA', 'ADM', 'Biaya Administrasi', 'K', 0);

INSERT INTO kredit_produk (kode_produk, nama_produk, kode_kelompok, jenis_kredit, cara_hitung, suku_bunga, kode_perk) VALUES
('KMK01', 'Kredit Modal Kerja Umum', 'MK01', '10', '01', 24.0000, '10302'),
('KMK02', 'Kredit Usaha Mikro', 'MK02', '10', '01', 27.0000, '10302'),
('KIN01', 'Kredit Investasi Usaha', 'IN01', '20', '02', 18.0000, '10302'),
('KKB01', 'Kredit Kendaraan Bermotor', 'KS01', '32', '01', 21.0000, '10302'),
('KPR01', 'Kredit Pemilikan Rumah', 'KS02', '31', '03', 13.5000, '10302'),
('KMG01', 'Kredit Multiguna Pegawai', 'KS03', '33', '01', 16.5000, '10302'),
('KAB01', 'Kredit Antar Bank (Linkage BPR)', 'AB01', '40', '02', 10.0000, '10301');

INSERT INTO tabungan_produk (kode_produk, nama_produk, jenis_dpk, suku_bunga, biaya_admin, kode_perk) VALUES
('TAB01', 'Tabungan Sentosa', '1', 2.5000, 5000.00, '20201'),
('TAB02', 'TabunganKu', '1', 1.0000, 0.00, '20201'),
('TAB03', 'Tabungan Pelajar (SimPel)', '1', 1.5000, 0.00, '20201'),
('TAB08', 'Tabungan Antar Bank - Bank Umum', '3', 3.5000, 0.00, '20301'),
('TAB09', 'Tabungan Antar Bank - BPR', '3', 3.5000, 0.00, '20302');

INSERT INTO deposito_produk (kode_produk, nama_produk, jangka_waktu, jenis_dpk, suku_bunga, kode_perk) VALUES
('DEP01', 'Deposito Berjangka 1 Bulan', 1, '2', 6.0000, '20202'),
('DEP03', 'Deposito Berjangka 3 Bulan', 3, '2', 6.2500, '20202'),
('DEP06', 'Deposito Berjangka 6 Bulan', 6, '2', 6.5000, '20202'),
('DEP12', 'Deposito Berjangka 12 Bulan', 12, '2', 6.7500, '20202'),
('DAB12', 'Deposito Antar Bank 12 Bulan', 12, '4', 6.7500, '20303');
