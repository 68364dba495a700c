#!/usr/bin/env bash
# The Import of CR006-A from its view (kivu-cli fill, as the list window's Import button runs it) against one
# INSERT … SELECT … ON DUPLICATE KEY UPDATE from the same view, on a table emptied first.
# Usage: bench/import.sh ROWS [RUNS (3)]
source "$(dirname "$0")/lib.sh"
rows=${1:?rows}
runs=${2:-3}
bench_build
bench_server
# ROWS loans disbursed in the demo period, each with its customer, limit, disbursement, regulatory row and
# collateral: the view gives one row per loan.
sql kivu_bench <<SQL
DELETE FROM kredit WHERE tgl_realisasi BETWEEN '2026-12-05' AND '2026-12-11';
INSERT INTO nasabah (NASABAH_ID, NAMA_NASABAH, no_id, kode_kantor, tgl_register)
    SELECT CONCAT('B', LPAD(seq, 9, '0')), CONCAT('NASABAH BENCH ', seq), LPAD(seq, 16, '3'), '0001', '2026-01-02'
    FROM seq_1_to_$rows;
INSERT INTO kredit (no_rekening, nasabah_id, kode_kantor, kode_produk, kode_kelompok, tgl_realisasi, jangka_waktu,
                    tgl_jatuh_tempo, plafond, suku_bunga)
    SELECT CONCAT('009-31-', LPAD(seq, 9, '0')), CONCAT('B', LPAD(seq, 9, '0')), '0001', 'KUM', 'MK01',
           '2026-12-05' + INTERVAL seq % 7 DAY, 12, '2027-12-05', 1000000 * (1 + seq % 50), 12.5
    FROM seq_1_to_$rows;
INSERT INTO kredit_plafond_hist (no_rekening, tgl_perubahan, jenis_perubahan, plafond_baru)
    SELECT CONCAT('009-31-', LPAD(seq, 9, '0')), '2026-12-05' + INTERVAL seq % 7 DAY, 'R', 1000000 * (1 + seq % 50)
    FROM seq_1_to_$rows;
INSERT INTO kredit_transaksi (no_rekening, tgl_trans, kode_trans, pokok_debet, kode_kantor)
    SELECT CONCAT('009-31-', LPAD(seq, 9, '0')), '2026-12-05' + INTERVAL seq % 7 DAY, 'REA', 1000000 * (1 + seq % 50),
           '0001'
    FROM seq_1_to_$rows;
INSERT INTO zotra_f0600_kredit (no_rekening, nasabah_id, sandi_kantor, jenis, jenis_debitur, sektor_ekonomi,
                                kategori_usaha, suku_bunga_persentase, suku_bunga_cara_hitung, plafon_awal,
                                plafon_efektif, jangka_waktu_mulai, jangka_waktu_jatuh_tempo)
    SELECT CONCAT('009-31-', LPAD(seq, 9, '0')), CONCAT('B', LPAD(seq, 9, '0')), '001', '10', '1', '011000', 'U',
           12.5, '01', 1000000 * (1 + seq % 50), 1000000 * (1 + seq % 50), '2026-12-05', '2027-12-05'
    FROM seq_1_to_$rows WHERE seq % 10 <> 0;
INSERT INTO kredit_agunan (no_rekening, jenis_agunan, nilai_agunan)
    SELECT CONCAT('009-31-', LPAD(seq, 9, '0')), '310', 2000000 + seq FROM seq_1_to_$rows;
SQL
echo "view rows: $(client -N -e "SET @pv_tgl_awal = '2026-12-05', @pv_tgl_akhir = '2026-12-11';
    SELECT COUNT(*) FROM view_imp_cr006")" >&2

program() { timed "$cli" fill --form CR006-A --yes "${login[@]}"; }
columns="flag_detail, sandi_kantor, nama_debitur, no_cif, no_identitas, kode_kelompok_kredit, no_rekening,
    jenis_kredit, tanggal_mulai, tanggal_jatuh_tempo, jenis_debitur, sektor_ekonomi, kategori_usaha,
    suku_bunga_persentase, suku_bunga_cara_hitung, plafon_awal, plafon_efektif, baki_debet, jenis_agunan, nilai_agunan"
upsert="SET @pv_tgl_awal = '2026-12-05', @pv_tgl_akhir = '2026-12-11'; TRUNCATE TABLE kivu_cr006;
INSERT INTO kivu_cr006 ($columns)
SELECT 'D', sandi_kantor, nama_debitur, no_cif, no_identitas, kode_kelompok, no_rekening, jenis_kredit, tgl_mulai,
       tgl_jatuh_tempo, jenis_debitur, sektor_ekonomi, kategori_usaha, suku_bunga_persentase, suku_bunga_cara_hitung,
       plafon_awal, plafon_efektif, baki_debet, jenis_agunan, nilai_agunan FROM view_imp_cr006
ON DUPLICATE KEY UPDATE sandi_kantor = VALUES(sandi_kantor), nama_debitur = VALUES(nama_debitur),
    no_cif = VALUES(no_cif), no_identitas = VALUES(no_identitas), baki_debet = VALUES(baki_debet)"
baseline() { timed sh -c "MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P $port -u kivu_bench kivu_bench \
    -e \"$upsert\""; }
compare "import CR006 ${rows}" "$runs" program baseline
echo "rows in kivu_cr006: $(client -N -e 'SELECT COUNT(*) FROM kivu_cr006')" >&2
